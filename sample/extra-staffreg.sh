# The staff register of the sample school (sourced by make-sample.sh): the
# administrator and the teachers of sensei.txt, some with a password (stored
# scrambled: Admin2019, sato1001, suzuki_h, takahashi, tanaka$3, ito-0105),
# and both affiliation lists, list 1 with an added subject "12:情報".
put "$D/TavorData/ENV/tvuser.txt" <<'X'
0001,管理者,カンリシャ,1:事務・管理,1:事務・管理,admin,qXBVGe$&e,2:管理者,0:有効,,
1001,佐藤　一郎,サトウ　イチロウ,2:国語,7:１学年,sato,YDFGcc$&,1:操作者,0:有効,2015/04/01,
1002,鈴木　花子,スズキ　ハナコ,4:数学,7:１学年,suzuki,YFDOBEwB,0:一般,0:有効,2018/04/01,
1003,高橋　健,タカハシ　ケン,6:外国語,7:１学年,takahashi,PDLMVQSBN,0:一般,0:有効,,
1004,田中　美咲,タナカ　ミサキ,5:理科,8:２学年,tanaka,PDTMBQ+d,0:一般,0:有効,,
1005,伊藤　誠,イトウ　マコト,3:社会,8:２学年,ito,ZCNz*$$f,0:一般,0:有効,,
1006,渡辺　陽子,ワタナベ　ヨウコ,7:芸術,8:２学年,watanabe,,0:一般,0:有効,,
1007,山本　翔,ヤマモト　ショウ,9:保健体育,9:３学年,yamamoto,,0:一般,0:有効,,
1008,中村　彩,ナカムラ　アヤ,8:家庭,9:３学年,nakamura,,0:一般,0:有効,,
1009,小林　大輔,コバヤシ　ダイスケ,10:講師,9:３学年,kobayashi,,0:一般,2:転出・退職,2016/04/01,2024/03/31
X

put "$D/TavorData/ENV/tvsys_syokuin_syozoku1.txt" <<'X'
0:無所属
1:事務・管理
2:国語
3:社会
4:数学
5:理科
6:外国語
7:芸術
8:家庭
9:保健体育
10:講師
11:その他
12:情報
X

put "$D/TavorData/ENV/tvsys_syokuin_syozoku2.txt" <<'X'
0:無所属
1:事務・管理
2:総務
3:教務
4:生徒指導
5:進路指導
6:図書
7:１学年
8:２学年
9:３学年
10:４学年
11:５学年
12:６学年
X
