#pragma once

#include <cstdint>

// Command numbers of the transmitter's report protocol and the values that travel with them.
// Every parameter and reply word is an unsigned 32-bit little-endian word on the wire.
enum DeviceCommand : std::uint32_t {
    CmdGetTxVersion = 1,        // reply data: hardware [0], [2]; firmware [40], [43], [46]
    CmdEraseFirmware = 3,       // param1 = internal image length
    CmdEraseFlashBlock = 4,     // param1 = 64 KiB block address from 0x80000, param2 = 2
    CmdWriteFirmwareBlock = 5,  // param1 = address, param2 = length, param3 = FlashInternal/External
    CmdGetFlashCrc32 = 6,       // param1 = 0x80000, param2 = length, param3 = 0xFFFFFFFF
    CmdResetDevice = 7,         // never answered
    CmdGetFirmwareCrc16 = 8,    // reply result3 = CRC-16 of the internal firmware
    CmdModelInfo = 100,
    CmdModelData = 105,
    CmdModelName = 106,
    CmdModelCommit = 107,
    CmdSetMode = 108,           // param2 = mode; reply result2 = mode in force
    CmdGetLinkState = 109,      // reply result2 bit 0 = LinkReceiverOn
    CmdGetTxUid = 111,          // reply data[0..95] = UID text
    CmdRxInfo = 112,
    CmdGetRfInfo = 113,
    CmdRxControl = 114,
    CmdRxWriteBlock = 115,
    CmdRxUpdateState = 116,
    CmdRxUpdateBegin = 117,
    CmdModelOrder = 118,
};

enum DeviceMode : std::uint32_t {
    ModeNormal = 1,
    ModeTxUpdate = 2,
    ModeModelExport = 3,
    ModeModelTransfer = 4,
    ModeRxLink = 6,
    ModeRefused = 0xFF,  // reply only, with result3 = 1
};
constexpr std::uint32_t ModeRefusedMark = 1;  // result3 that comes with ModeRefused

constexpr std::uint32_t LinkReceiverOn = 0x1;

enum TransferDirection : std::uint32_t { DirRead = 0, DirWrite = 1 };
enum ModelBlock : std::uint32_t { BlockSystem = 1, BlockModelBase = 2 };
constexpr std::uint8_t OrderUsedFlag = 0x80;
constexpr std::uint8_t OrderEmpty = 0x7F;

enum RxControl : std::uint32_t { RxControlFlash = 1, RxControlExit = 2 };
enum RxState : std::uint32_t { RxStateDone = 3, RxStateFailed = 4, RxStateTimeout = 5 };

enum FlashTarget : std::uint32_t { FlashInternal = 1, FlashExternal = 2 };
constexpr std::uint32_t ExternalFlashBase = 0x80000;
constexpr std::uint32_t ExternalEraseUnit = 0x10000;
constexpr std::uint32_t ExternalEraseMark = 2;  // param2 of CmdEraseFlashBlock
constexpr std::uint32_t Crc32StartValue = 0xFFFFFFFF;

// The vendor and product IDs the link opens until a caller names the device.
constexpr const char* DefaultVendorId = "6B3D";
constexpr const char* DefaultProductId = "3F50";
