# Terminal set-up of the sample school (sourced by make-sample.sh): this
# computer is terminal 3 and reaches the data on the drive it runs from; the
# terminal registry lists the school's terminals.
mkdir -p "$C/Tavor/ENV"
put "$C/Tavor/ENV/tvsys_tanmatu.txt" <<'X'
1,0
2,3
X
terminal=$(uname -n | cut -d. -f1 | tr '[:lower:]' '[:upper:]')
put "$D/TavorData/ENV/tanmatuList.txt" <<X
1,HOKENSITU-PC
2,SYOKUIN-PC
3,${terminal:-----}
X
