// What a command line names: one path, opened as an overlay file or a form image by its ending.
#pragma once

#include <QString>
#include <QStringList>

namespace tw::app {

enum class CommandLineTarget { Nothing, OverlayFile, FormImageFile };

struct CommandLineRequest {
    CommandLineTarget target = CommandLineTarget::Nothing;
    QString path;
};

// The arguments after the program name joined into one command line, as the user typed it.
QString joinArguments(const QStringList& arguments);

// A quoted command line is the text between its first and last character; the path is cut at
// its first NUL; the last three characters, in any case, say what it is.
CommandLineRequest parseCommandLine(const QString& commandLine);

} // namespace tw::app
