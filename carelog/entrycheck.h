#pragma once
// The entry check: everything missing or inconsistent in the visit being
// entered, one message per problem in rule order. It only reports; it never
// refuses registration.
#include "entry.h"

#include <QStringList>

namespace carelog {

QStringList EntryProblems(const VisitEntry& e);
// "<n> 件の問題があります。"
QString ProblemCountText(int count);

} // namespace carelog
