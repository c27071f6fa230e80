# The Arkivo records of the sample school (sourced by make-sample.sh), on a
# drive of their own, F:, as the school's records product keeps them on its
# share: one file per pupil under F:\ARKVSTORE\KASIDASI\S<yy> (yy: the last
# two digits of the admission year), "key,value" lines in code page 932 with
# CR LF. The folders are stored as ArkvStore\Kasidasi\s<yy>: rostermk finds
# them whatever their letter case.
#
# S<yy of grade 1>: grade 1's twelve pupils of the sample rosters and three
# new ones (serials 13 to 15, seat 6). Serials 1 to 8 are named by record
# number, 1 + school number 012 + yy + serial (for "インポート実行" after
# choosing drive F and typing the school number 12); the others are named
# seito<serial>.txt, which only the folder scan ("Arkivoからインポート")
# reads. S<yy of grade 2>: two pupils of grade 2.
arkivo_school=012
# Writes one record: folder serial grade class seat name.
arkivo_record() {
  local folder=$1 serial=$2 grade=$3 class=$4 seat=$5 name=$6 file
  local yy=${folder: -2}
  local number; number=$(printf '1%s%s%04d' "$arkivo_school" "$yy" "$serial")
  if ((serial <= 8)); then file="$folder/$number"; else file="$folder/seito$(printf '%04d' "$serial").txt"; fi
  put "$file" <<R
1,$number
2,
3,20070401
4,$grade
5,$class
6,$seat
7,$name
8,$((serial % 2 + 1))
R
}

arkivo_year() { printf '%s/F/ArkvStore/Kasidasi/s%s' "$drives" "$(printf '%04d' "$1" | cut -c3-4)"; }

grade1=$(arkivo_year "$sy")
mkdir -p "$grade1"
serial=1
for class in 1 2 3; do
  for seat in 1 2 3 4; do
    arkivo_record "$grade1" "$serial" 1 "$class" "$seat" "$(sed -n "${serial}p" "$here/pupils.txt")"
    serial=$((serial + 1))
  done
done
arkivo_record "$grade1" 13 1 1 6 "新井　葵"
arkivo_record "$grade1" 14 1 2 6 "荒木　陸"
arkivo_record "$grade1" 15 1 3 6 "石田　紬"

grade2=$(arkivo_year $((sy - 1)))
mkdir -p "$grade2"
arkivo_record "$grade2" 1 2 1 7 "今井　蒼"
arkivo_record "$grade2" 2 2 2 7 "上野　芽依"
