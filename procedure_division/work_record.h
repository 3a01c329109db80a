// Work records: the 75-character records that the Procedure Division scan
// writes to the work file and pass 2 reads back.
//
// Layout: position 1 record type ('2'..'7'), 2 indicator, 3-10 label (type 3),
// 11-75 text. Text positions that carry no source text hold endMark (0xFC),
// which pass 2 ignores wherever it stands.
#pragma once

constexpr char kEndMark = static_cast<char>(0xFC);
