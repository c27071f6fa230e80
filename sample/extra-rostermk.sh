# Files for the class roster builder's imports (sourced by make-sample.sh),
# in D:\import, code page 932 with CR LF as a school's spreadsheet saves them:
#   syokuin.csv      staff CSV for "先生一覧に職員データをインポート": a header
#                    line and the administrator (number below 1001) are not
#                    taken; twelve teachers are, three of them new.
#   seito_idari.csv  pupils with IDs ("IDありでインポート"): pupils joining
#                    grades 1 to 3 at seat 5, with their pupil IDs; choose the
#                    grade first, only its lines are taken.
#   seito_idnasi.csv pupils without IDs ("IDなしでインポート"): a first grade
#                    of three classes, numbered from <admission year>0001 in
#                    file order. Numbering starts at 0001 on every import, so
#                    in a grade that already has pupils their IDs repeat.
mkdir -p "$D/import"

put "$D/import/syokuin.csv" <<'X'
職員番号,職員名,所属,,
0001,管理者,,,
1001,佐藤　一郎,国語,,
1002,鈴木　花子,数学,,
1003,高橋　健,英語,,
1004,田中　美咲,理科,,
1005,伊藤　誠,社会,,
1006,渡辺　陽子,音楽,,
1007,山本　翔,保健体育,,
1008,中村　彩,美術,,
1009,小林　大輔,技術,,
1010,松本　恵,家庭,,
1011,井上　拓也,数学,,
1012,木下　由美,養護,,
X

put "$D/import/seito_idari.csv" <<X
生徒ID,年,組,席,氏名
$((sy))0101,1,1,5,岡田　美羽
$((sy))0102,1,2,5,岩崎　湊
$((sy - 1))0101,2,1,5,北川　結翔
$((sy - 1))0102,2,3,5,桑原　日向
$((sy - 2))0101,3,2,5,小島　柚月
X

put "$D/import/seito_idnasi.csv" <<'X'
1,1,1,阿部　悠斗
1,1,2,池田　美桜
1,1,3,内田　蓮
1,2,1,遠藤　結菜
1,2,2,小野　陽太
1,2,3,金子　心愛
1,3,1,菊地　湊
1,3,2,久保　莉子
1,3,3,小池　大和
X
