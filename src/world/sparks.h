/** @file sparks.h
 * Short-lived effects built on the game random generator: sparks, spark
 * bursts and pops.
 */
#pragma once

/// A moving, animated spark of the given scale that fades from age 8 and is
/// removed at age 16; slot or -1.
int spawn_spark(int x, int y, int layer, int sprite, int heading, int speed, int scale);
/// count sparks of random scale, speed (speed .. 2 speed) and heading.
int random_spark_burst(int x, int y, int layer, int sprite, int count, int speed);
/// count sparks evenly spaced around an ellipse half as tall as wide, from a
/// random first heading; 0 when count <= 0.
int ring_spark_burst(int x, int y, int layer, int sprite, int count, int speed);
/// An effect that grows for 20 frames, then shrinks and fades, gone at 36.
int spawn_pop(int x, int y, int layer, int sprite);
