#pragma once
// Messages of carelog's main form that more than one of its handlers shows.
#include <QString>

namespace carelog {

inline const QString kTimeFormatMessage = QStringLiteral("時刻の入力形式が不正です！（ｈｈ：ｍｍ）");
// At registration the message names the time that is not a time of the day.
inline const QString kInTimeFormatMessage = QStringLiteral("保健室入室時刻の入力形式が不正です！（ｈｈ：ｍｍ）");
inline const QString kOutTimeFormatMessage = QStringLiteral("保健室退室時刻の入力形式が不正です！（ｈｈ：ｍｍ）");
inline const QString kRecordNumbersFull =
    QStringLiteral("書類番号が上限（9999）に達しました！\nTavorの管理者に連絡をお願いします");
inline const QString kHistoryDraftRefused = QStringLiteral("履歴モードは、書きかけ登録を実行できません！");
inline const QString kSecuPinMessage =
    QStringLiteral("セキュリティコードは、１～４桁の数値（0以外）で入力して下さい！");
inline const QString kRecordMissingMessage = QStringLiteral("選択した記録のファイルが見つかりません！");
inline const QString kBadDraftMessage = QStringLiteral("書きかけデータが不正です！");
inline const QString kBadSecurityMessage =
    QStringLiteral("セキュリティデータが不正です。必要なら再設定して下さい。");
inline const QString kWrongPinMessage = QStringLiteral("パスワードが違います！");
inline const QString kBadDesignatedDayMessage =
    QStringLiteral("指定日が不正です！\n今年度の今日までの日付（yyyy/mm/dd）を指定して下さい。");
inline const QString kBadStartDateMessage = QStringLiteral("開始年月日が不正です！（YYYYMMDD）");
inline const QString kBadEndDateMessage = QStringLiteral("終了年月日が不正です！（YYYYMMDD）");
inline const QString kNewSchoolYearMessage =
    QStringLiteral("年度が変わりました！\nこのメニューを終了して、起動し直して下さい。");

// What the status line says of the last registration.
inline const QString kStoredMessage = QStringLiteral("書類番号 %1 で登録しました。");
inline const QString kDraftStoredMessage = QStringLiteral("書類番号 %1 を書きかけで登録しました。");
inline const QString kNumberTakenMessage =
    QStringLiteral("書類番号 %1 は他の端末が使用したため、書類番号 %2 で登録しました。");
inline const QString kDraftNumberTakenMessage =
    QStringLiteral("書類番号 %1 は他の端末が使用したため、書類番号 %2 を書きかけで登録しました。");
// A registration whose files are in place without the disk's confirmation.
inline const QString kUnconfirmedMessage = QStringLiteral(
    "書類番号 %1 を保存しましたが、ディスクへの書き込みを確認できませんでした。\nTavorの管理者に連絡をお願いします");
// A registration whose record is in place but whose history line could not
// be written.
inline const QString kLineMissingMessage = QStringLiteral(
    "書類番号 %1 の記録は保存しましたが、履歴に書き込めませんでした。\n"
    "この記録は、次の起動時か、3分間操作がないときに履歴へ登録されます。もう一度登録しないで下さい。");
// What the status line says once the mends that waited are done.
inline const QString kHistoryMendedNote = QStringLiteral("履歴の修復が終わりました。");
// A mend that failed (the nurse is told why, see MendFailedMessage).
inline const QString kHistoryNotMendedNote = QStringLiteral("履歴を修復できませんでした。");
inline const QString kFinishedElsewhereMessage =
    QStringLiteral("この書きかけは他の端末で登録済みです。書きかけ登録はできません。");
inline const QString kCloseWithEntryQuestion = QStringLiteral("入力中のデータは保存されません。終了しますか？");

} // namespace carelog
