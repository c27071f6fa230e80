#pragma once
// Which controls of the main form are usable in each state of its modes:
// normal, history search and designated date, each idle or
// with an entry open.
#include "state.h"

#include <QString>

namespace carelog {

inline const QString kNormalModeText = QStringLiteral("通常モードで実行中");
inline const QString kHistoryModeText = QStringLiteral("履歴モードで実行中");
inline const QString kDesignatedDayModeText = QStringLiteral("指定日入力モードで実行中");

struct ModeControls {
    QString label;          // LdousaMode
    bool timer = false;     // Tsystimer and IMGtimer
    bool prireki = false;   // Prireki with its link "履歴検索モードに変更"
    bool pid = false;       // pupil input
    bool pcal = false;      // header
    bool siteibi = false;   // "指定日の入力"
    bool syoken = false;    // Psyoken and Psyoti
    bool okCancel = false;  // "登録", "取りやめ"
    bool kakikake = false;  // "書きかけ登録"
    bool menus = false;     // "設定", "利用記録の一覧", "書きかけを表示", "管理メニュー" and the link
    bool searchPanel = false; // PrirekiKensaku
};

// The state table. The menus need a logged-in user as well.
ModeControls ControlsFor(const ModeState& mode, bool loggedIn);

} // namespace carelog
