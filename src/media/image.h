/** @file image.h
 * Images, drawing and text: image handles (decoded, blank, sub-images),
 * blits, rectangles, segments, the draw state (blend mode, tint, clip
 * rectangle, draw target) and the default font.
 *
 * Every operation returns 0 on success and -1 on a bad handle or argument,
 * unless its comment gives a result. Drawing operations called before
 * StartMediaLayer or after EndMediaLayer do nothing and return 0.
 *
 * Colour of a drawn pixel: the source colour (image pixel or colour value)
 * is multiplied channel by channel by tint / 255, each product truncated.
 * Blend mode 0 replaces the target; mode 1 mixes source * a + target *
 * (1 - a); mode 2 adds source * a to the target, capped at 255; a is the
 * blend parameter / 255 times the pixel's own alpha, and every division by
 * 255 truncates. Transparent pixels of an image drawn with transparent 1
 * leave the target unchanged in every mode. On a 16-bit screen every pixel
 * drawn keeps only the 5-6-5 bits such a screen holds.
 */
#pragma once

/// Draw target numbers for SelectDrawTarget.
enum DrawTargetNumber { DRAW_TARGET_BACK = -2, DRAW_TARGET_FRONT = -4 };

/// Colour value of (r, g, b) (each clamped to 0..255) in the screen's pixel
/// format: 0xRRGGBB at 32 bits, RGB565 at 16 bits, the 3-3-2 palette index
/// at 8 bits. The drawing operations take colour values.
int PackColor(int r, int g, int b);
/// Images loaded or made afterwards treat pixels of exactly this colour as
/// transparent.
int SetColorKey(int r, int g, int b);

/// Decodes a PNG, JPEG or BMP file (format taken from its content) read
/// through the data-file access; image handle or -1.
int LoadImageFile(const char* path);
/// A black image that CaptureTargetRegion can fill; image handle or -1.
int CreateBlankImage(int width, int height);
/// Names the rectangle (x, y, width, height) of the parent, sharing its
/// pixels; cut at the parent's right and bottom edges. Width or height 0
/// gives an image that draws nothing. Image handle or -1.
int CreateSubImage(int x, int y, int width, int height, int parent);
/// Frees the handle (with log 1, a log line says so). Sub-images keep the
/// pixels they share alive.
int ReleaseImage(int handle, int log);
/// Width and height of an image; -1 on a bad handle.
int GetImageSize(int handle, int* width, int* height);

/// Completes pending drawing; with the front buffer as draw target the
/// window shows it at once.
int FlushDrawing();

/// The image at natural size, top-left at (x, y). transparent 1 skips
/// colour-keyed and fully transparent pixels; 0 draws every pixel.
int BlitImage(int x, int y, int handle, int transparent);
/// As BlitImage, columns in reverse order.
int BlitImageMirrored(int x, int y, int handle, int transparent);
/// Scaled to cover x1 <= x < x2, y1 <= y < y2; reversed corners mirror the
/// image on that axis. Equal x or equal y draws nothing.
int BlitImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent);
/// Centre at (cx, cy), scaled by scale, turned clockwise on the screen by
/// angle radians; mirrored 1 mirrors left-right before turning. At scale 1
/// and angle 0 covers what BlitImage covers at (cx - width / 2,
/// cy - height / 2).
int BlitImageRotated(int cx, int cy, double scale, double angle, int handle, int transparent,
                     int mirrored);
/// One-pixel line from (x1, y1) toward (x2, y2), the end point not drawn.
int DrawSegment(int x1, int y1, int x2, int y2, int colour);
/// Filled: min(x1,x2) <= x < max(x1,x2), likewise y. Outline: the
/// one-pixel border of that area.
int DrawRectangle(int x1, int y1, int x2, int y2, int colour, int filled);
/// Code page 932 text in the default font, top-left of the first glyph cell
/// at (x, y), glyphs in colour over a one-pixel edge in edge_colour when the
/// font style is edged. Empty text draws nothing.
int DrawTextLine(int x, int y, const char* text, int colour, int edge_colour);
/// Advance width in pixels of the text in the default font (0 when no font).
int MeasureTextLine(const char* text);

/// Mode 0, 1 or 2; parameter clamped to 0..255.
int SetBlendState(int mode, int parameter);
/// Each factor clamped to 0..255.
int SetTint(int r, int g, int b);
/// Corners put in order, clamped to the target; nothing is drawn outside
/// x1 <= x < x2, y1 <= y < y2 (an empty area suppresses all drawing).
int SetClipRect(int x1, int y1, int x2, int y2);
/// -2 back buffer, -4 front buffer (the one on the screen).
int SelectDrawTarget(int target);
/// Copies the rectangle x1..x2, y1..y2 of the draw target into the image,
/// starting at the image's top-left.
int CaptureTargetRegion(int x1, int y1, int x2, int y2, int handle, int flag);

/// Start-up image settings. Mode 0 (the only one): each image's
/// transparency is applied as its pixels require.
int SetTransparencyMode(int mode);
/// Large images may be split over several textures: no visible effect here.
int SetTextureSplitting(int flag);
/// Blank images are made with 32 bits per pixel: no visible effect here.
int SetMadeImageDepth(int flag);
/// Default font settings; -1 gives the default (16 pixels, weight 6,
/// automatic character set, style 0). Style bit 0 edges the glyphs.
int SetDefaultFontSize(int pixels);
int SetDefaultFontWeight(int weight);
int SetDefaultFontFace(const char* face, int charset);
int SetDefaultFontStyle(int style);

/// Runs draw(context) once, keeping its draws, and draws them before it
/// returns in horizontal bands (tiles of the target) on the layer's drawing
/// threads at once, so the pixels equal those of the draws made one by one.
/// draw must only draw, capture and change draw state; a capture first
/// draws everything kept before it.
int DrawInBands(void (*draw)(void* context), void* context);
/// Most drawing threads DrawInBands may use.
constexpr int kMaxDrawBands = 8;
/// Number of drawing threads DrawInBands uses, 1..kMaxDrawBands (1 draws on
/// the calling thread only); -1 and no change for any other number.
int SetDrawBands(int bands);
