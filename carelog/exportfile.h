#pragma once
// The export file of the health room (the print hand-over file and the list
// CSV file): lines in code page 932, each followed by CR LF, fields joined by
// ",". A field that holds a comma, a double quote or a line break is quoted
// as CSV quotes it (RFC 4180); every other field is written as it stands.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace carelog {

QString ExportField(const QString& field);
QString ExportLine(const QStringList& fields);
// The bytes of a whole export file.
QByteArray ExportFileBytes(const QStringList& lines);
// The records of an export file's bytes, each as its fields: quoted fields
// come back whole, their line breaks included.
QList<QStringList> ReadExportFile(const QByteArray& bytes);

} // namespace carelog
