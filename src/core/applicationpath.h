// The program file and the application folder, where the ini files, layouts and the Log
// folder live. An installation can move the folder with "deploy.ini" beside the program
// (section deploy, key folder; relative to the program folder or absolute).
#pragma once

#include <QString>
#include <functional>

// Full path of the running program file.
QString GetExeName();

// The application folder, always ending with the path separator. Computed once.
QString GetApplicationFolder();

// The program file's path with its extension replaced by Ext (such as ".ini").
QString GetExeNameWithExt(const QString& Ext);

// Where an installation puts the modules the programs open at run time (the chart module):
// lib/ostrel beside the bin folder that holds the program file.
QString GetInstalledModuleFolder();

// A folder of files that come with the programs, such as the standard print forms
// ("Formular"): the application folder's own when it has one (the build tree puts them
// there), else the one an installation puts in share/ostrel beside the program's bin folder.
QString GetProgramFilesFolder(const QString& name);

// Where "Finner ikke deploy folder ..." goes; the window framework routes it to a box.
void SetApplicationPathNotifier(std::function<void(const QString&)> notifier);

// Forgets the computed folder and, when exeName is not empty, pretends the program file
// lies there. For tests and for tools that inspect another installation.
void ResetApplicationFolder(const QString& exeName = QString());
