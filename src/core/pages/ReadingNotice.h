#pragma once
// What the archive and event-log loops say when they stop a meter that would have kept them going.

namespace lumenor {

inline constexpr char NoNewRecordsNotice[] = "Счетчик не передает новых записей, чтение закончено";
// The slice table holds 100 half hours; a longer range stops there instead of asking on for nothing.
inline constexpr char SliceTableFullNotice[] = "Считано 100 срезов, больше таблица не вмещает: чтение закончено";

}  // namespace lumenor
