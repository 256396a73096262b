// Reports of damaged data files: one line a file in a run, in the game's
// words, none when reports are off, and again after a new start.
#include <gtest/gtest.h>

#include <string>

#include "media/datafile.h"
#include "world/data_report.h"

namespace {

template <class F>
std::string said(F f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(DataReport, NamesEachFileOnceWithWhatWasWrong) {
    reset_data_reports();
    EXPECT_EQ(said([] {
                  report_data_fault("dat\\tolv2\\tolv201.png", DATA_FAULT_TRUNCATED);
                  report_data_fault("dat\\tolv2\\tolv201.png", DATA_FAULT_NOT_FOUND);
                  report_data_fault("dat\\tolvbgm03.ogg", DATA_FAULT_BAD_OGG);
                  report_data_fault("dat\\tolv3\\se00.wav", DATA_FAULT_NONE);
                  report_data_fault("dat\\tolv3\\se01.wav", 999);
                  report_data_problem("dat\\tolv4\\tolv400.dat", "rejected stage file (why)");
                  report_data_problem("dat\\tolv4\\tolv400.dat", "rejected stage file (why)");
              }),
              "tolvarn: dat/tolv2/tolv201.png: truncated\n"
              "tolvarn: dat/tolvbgm03.ogg: bad Ogg stream\n"
              "tolvarn: dat/tolv4/tolv400.dat: rejected stage file (why)\n");
    // A sound file is not remembered as named: its fault comes out later.
    EXPECT_EQ(said([] { report_data_fault("dat\\tolv3\\se00.wav", DATA_FAULT_EMPTY); }),
              "tolvarn: dat/tolv3/se00.wav: empty\n");
    // Off while the whole data directory is missing; a new run names again.
    reset_data_reports(true);
    EXPECT_EQ(said([] { report_data_fault("dat\\tolv1.dat", DATA_FAULT_NOT_FOUND); }), "");
    reset_data_reports();
    EXPECT_EQ(said([] { report_data_fault("dat\\tolv2\\tolv201.png", DATA_FAULT_NOT_IMAGE); }),
              "tolvarn: dat/tolv2/tolv201.png: not a PNG picture\n");
}
