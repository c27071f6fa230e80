# Visits of the health room (sourced by make-sample.sh): record files of the
# current school year, dated this month up to today, as carelog writes them
# (record lines joined by "///", scrambled, UTF-16LE with its mark and CR LF).
# Record 3 is protected by the PIN 1234, record 5 is a draft, record 4 holds
# a findings memo of two lines and commas.
records="$D/TavorData/HOKENSITU/data/$sy"
mkdir -p "$records"

# Writes record file $1 from the record lines on stdin (UTF-8).
record() {
  perl -CS -e '
    use strict; use warnings; use Encode;
    my @key = split //, "274619385162738495162837495261";
    local $/; my $text = join("", map { "$_///" } grep { length } split /\n/, <STDIN>);
    my @units = unpack("v*", Encode::encode("UTF-16LE", $text));
    for my $i (0 .. $#units - 1) { $units[$i] = ($units[$i] + $key[$i % 30]) % 65536; }
    open(my $out, ">:raw", $ARGV[0]) or die "$ARGV[0]: $!";
    print $out "\xFF\xFE", pack("v*", @units), "\r\0\n\0";
  ' "$1"
}
day=$((10#$(date +%d)))
visit() { # number day pin draft key id name teacher in out period naika geka sonota syoti memo
  local d=$(( $2 < day ? $2 : day ))
  local ymd; ymd=$(printf '%04d%02d%02d' "$year" "$month" "$d")
  local dn=$(( 31 * month + d - 125 )); ((month < 4)) && dn=$((dn + 372))
  record "$records/${sy}_$1" <<R
0,$1,$([[ $4 == 1 ]] && echo 0 || echo 1)
1,$3
2,$ymd,$(date -d "$year-$month-$d" +%w)
3,$dn
4,$6
5,$5
6,$7
7,$8
8,sickbaymgr
9,${9}
10,${10}
11,${11}
12,${11}
13,${13:+$dn}
14,${13:+${9}}
15,${12:+36.8}
21,${12:-00000000000000000000}
22,${13:-00000000000000000}
23,${14:-0000000000}
24,${15}
25,${16}
R
}
t11="1001,$(sed -n 1p "$here/teachers.txt")"; t12="1002,$(sed -n 2p "$here/teachers.txt")"
p() { sed -n "${1}p" "$here/pupils.txt"; }
visit 0001 1 0 0 10101 "${sy}0001" "$(p 1)" "$t11" 560 590 2 10000000100000000000 "" "" 010000000000000 特記事項なし
visit 0002 2 0 0 10102 "${sy}0002" "$(p 2)" "$t11" 650 680 4 "" 01000000004000000 "" 100000000000000 体育の授業中に転倒
visit 0003 3 1234 0 10201 "${sy}0005" "$(p 5)" "$t12" 720 760 6 "" "" 1000000000 000000010000000 家庭の事情について相談
visit 0004 4 0 0 10103 "${sy}0003" "$(p 3)" "$t11" 600 640 4 00000010000010000000 "" "" 011000000000000 "吐き気, 顔色悪い//保護者に連絡し、早退"
visit 0005 5 0 1 10104 "${sy}0004" "$(p 4)" "$t11" 820 "" 8 10000000000000000000 "" "" 000000000000000 ""
