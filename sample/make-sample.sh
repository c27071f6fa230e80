#!/usr/bin/env bash
# Lays out the sample school in a drives folder: drive C (the terminal's own
# disk) and drive D (the school's data drive with \Tavor\Bin and \TavorData),
# every file in code page 932 with CR LF, dated in the current school year.
# Usage: make-sample.sh DRIVES_FOLDER
set -euo pipefail
drives="$1"
here="$(cd "$(dirname "$0")" && pwd)"
year=$(date +%Y); month=$((10#$(date +%m)))
sy=$year; ((month < 4)) && sy=$((year - 1))

D="$drives/D"; C="$drives/C"
mkdir -p "$C" "$D/Tavor/Bin" "$D/TavorData/ENV" "$D/TavorData/SENSEI" "$D/TavorData/SEITO/$sy" \
         "$D/TavorData/HOKENSITU/data" "$D/TavorData/HOKENSITU/rireki" "$D/TavorData/HOKENSITU/env"

# Writes stdin (UTF-8, one line per line) as CP932 with CR LF.
put() { sed 's/$/\r/' | iconv -f UTF-8 -t CP932 > "$1"; }

put "$D/TavorData/ENV/tvsys_school.txt" <<'X'
1,青葉台中学校
2,0,3
3,-1,3
4,0,３学期制
5,0,６時限（4+2)
6,サンプルの学校
X

put "$D/TavorData/ENV/tvsys_zigenkubun.txt" <<'X'
朝,480,520
1時間目,520,570
休み時間,570,580
2時間目,580,630
休み時間,630,640
3時間目,640,690
休み時間,690,700
4時間目,700,750
昼休み,750,800
5時間目,800,850
休み時間,850,860
6時間目,860,910
放課後,910,1080
X

put "$D/TavorData/SENSEI/sensei.txt" <<'X'
1001,佐藤　一郎
1002,鈴木　花子
1003,高橋　健
1004,田中　美咲
1005,伊藤　誠
1006,渡辺　陽子
1007,山本　翔
1008,中村　彩
1009,小林　大輔
X

# Homeroom lists of grades 1 to 3: classes 1 to 3 have teachers, 4 to 10 none.
teacher() { local k=$(( ($1 - 1) * 3 + $2 )); echo "$((1000 + k)),$(sed -n "${k}p" "$here/teachers.txt")"; }
for grade in 1 2 3; do
  {
    for class in 1 2 3; do echo "$class,$(teacher "$grade" "$class")"; done
    for class in 4 5 6 7 8 9 10; do echo "$class,"; done
  } | put "$D/TavorData/SENSEI/${sy}_担任一覧_$grade"
done

# Class rosters of every class and the pupil-ID lists.
idlist=$(mktemp)
for grade in 1 2 3; do
  admission=$((sy - grade + 1))
  : > "$idlist"
  for class in 1 2 3; do
    {
      teacher "$grade" "$class"
      seat=1; serial=$(( (class - 1) * 4 + 1 ))
      while read -r pupil; do
        key=$(printf '%d%02d%02d' "$grade" "$class" "$seat")
        id=$(printf '%d%04d' "$admission" "$serial")
        echo "$key,$pupil,$id"
        echo "$id,$pupil,$key" >> "$idlist"
        seat=$((seat + 1)); serial=$((serial + 1))
      done < <(sed -n "$(( (grade - 1) * 12 + (class - 1) * 4 + 1 )),+3p" "$here/pupils.txt")
    } | put "$D/TavorData/SEITO/$sy/SEITO_$((grade * 100 + class))"
  done
  LC_ALL=C sort "$idlist" | put "$D/TavorData/SEITO/$sy/SEITO_ID_$grade"
done
rm -f "$idlist"

# What each program adds to the sample school.
for extra in "$here"/extra-*.sh; do
  [[ -e "$extra" ]] && source "$extra"
done
echo "sample school laid out in $drives (school year $sy)"
