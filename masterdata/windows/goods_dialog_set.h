#pragma once
// The product windows' dialogs as the program wires them: modify, units and barcodes, unit
// names and shelves, class pick, short code, camera, the imports and the batch tools.

#include "masterdata/windows/goods_dialogs.h"

#include <functional>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"

namespace masterdata {

// Makes the camera for one showing of the photo dialog.
using CameraFactory = std::function<std::unique_ptr<ui::CameraSource>()>;

// The dialogs of this folder filled into `dialogs` (what it holds already stays). The camera
// is the system's unless another factory is given.
GoodsDialogs withGoodsDialogs(db::TF_DataModule& dm, common::RunState& state, GoodsDialogs dialogs = {},
                              CameraFactory camera = {});

}  // namespace masterdata
