#pragma once
// The export file of the health room (the print hand-over file and the list
// CSV file): lines in code page 932, each followed by CR LF, fields joined by
// ",". A field that holds a comma, a double quote or a line break is quoted
// as CSV quotes it (RFC 4180); every other field is written as it stands.
// The print program reads it back (kirokuprint/handover.h).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace carelog {

QString ExportField(const QString& field);
QString ExportLine(const QStringList& fields);
// The bytes of a whole export file; `replaced`, when given, counts the
// characters that code page 932 cannot hold, written as "?".
QByteArray ExportFileBytes(const QStringList& lines, int* replaced = nullptr);

} // namespace carelog
