/** @file data_report.h
 * Telling the player which data file is missing or damaged: one line on
 * standard error for each such file, once in a run, in the game's words.
 * The game goes on without what did not load, as it always does.
 */
#pragma once

/// Names the data file at game_path (backslashes, as the game writes its
/// paths) with the media layer's fault (a DataFault, see media/datafile.h);
/// nothing for DATA_FAULT_NONE.
void report_data_fault(const char* game_path, int fault);
/// Names a data file whose content the game itself refused; what says why.
void report_data_problem(const char* game_path, const char* what);
/// A new run: every file may be named again, and reports are on unless
/// off is set (the whole data directory is missing and has been said).
void reset_data_reports(bool off = false);
