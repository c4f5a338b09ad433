#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// One of the example projects a new user opens.
inline QString example(const char* name) {
    return QStringLiteral(KALMENO_SOURCE_DIR "/examples/") + QString::fromUtf8(name);
}

// A fresh folder for the files a test writes and reads, gone after it.
class TestFolder {
protected:
    QString pathIn(const QString& name) const { return folder.filePath(name); }

    // A writable copy of an example in the folder.
    QString copyOf(const char* name) const {
        const QString copy = pathIn(QString::fromUtf8(name));
        QFile::remove(copy);
        QFile::copy(example(name), copy);
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }

    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeAll(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir folder;
};
