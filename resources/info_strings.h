// The strings of the information windows: their titles, labels and the result words of the
// end-of-game results.
#pragma once

#include "win/resource_tables.h"

inline constexpr platform::StringResource kInfoWindowStrings[] = {
    {6, "選択地形情報"},
    {22822, "降伏"},
    {22823, "敗北"},
    {22824, "勝利"},
    {22835, "収入"},
    {22838, "移動力"},
    {22839, "防御力"},
    {22840, "地　形　情　報"},
    {22853, "部　隊　表"},
    {22865, "部隊数"},
    {22866, "国名"},
    {22867, "ターン数"},
    {22868, "軍事費"},
    {22869, "陣　営　情　報"},
    {22870, "状　況　表"},
    {22871, "0(機数)"},
    {22885, "コンピュータ陣営思考中"},
    {22904, "兵　器　性　能"},
    {22919, "0(収入)"},
    {22934, "滅亡"},
};
