// EventArgs: the one empty record that FireEmpty and InvokeEmpty deliver.
#include "foundation/EventArgs.h"

const EventArgs& EventArgs::Empty() {
    static const EventArgs empty;
    return empty;
}
