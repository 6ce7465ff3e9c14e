#pragma once

#include <QString>

// One model position of the transmitter, in the transmitter's display order.
struct modelShowList
{
    QString name;   // the 20-byte name field decoded as UTF-8, NUL fill included
    int slot = 0;   // slot holding the model; 127 for an empty position
    int flag = 0;   // 1: the position holds a model, 0: empty
};
