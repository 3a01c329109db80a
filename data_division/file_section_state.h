// Working state of the FILE SECTION module kept across lines.
#pragma once

struct FileSectionState {
};
