#pragma once
// Where a secret must never be found: the files under a folder, and captured log or trace lines.

#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <string>

inline QStringList filesHolding(const QString& folder, const QByteArray& secret) {
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret)) found << file.fileName();
    }
    return found;
}

inline QString lineText(const QString& line) { return line; }
inline QString lineText(const std::string& line) { return QString::fromStdString(line); }

template <typename Lines>
QStringList linesHolding(const Lines& lines, const QString& secret) {
    QStringList found;
    for (const auto& line : lines) {
        if (lineText(line).contains(secret)) found << lineText(line);
    }
    return found;
}
