// Test helpers of the program: a program folder with the program's windows created in it, and
// the helpers below the windows (TestFiles.h).
#pragma once
#include "support/data/TestFiles.h"

#include <memory>

// Starts the program in the program folder as main() does: the folder made ready
// (prepareProgramFolder, app/Startup.h), then every window created.
void startProgram();

// A program folder with every window created (as at start-up); destroyed at the end.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString path(const QString& rel = {}) const { return folder_->path(rel); }
    // Lays the shipped template lrfs/`name` into the program folder, as the build does.
    void installTemplate(const QString& name) const;
    // Lays every shipped template with its shared parts into the program folder.
    void installAllTemplates() const;
    std::unique_ptr<ProgramFolder> folder_;
};
