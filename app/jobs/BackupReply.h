#pragma once

// Offsets of a BackupReply: the 14-byte packet header, then status, end flag and the chunk's count and data.
namespace backupreply {
constexpr int status = 14;
constexpr int endFlag = 15;
constexpr int count = 20;  // uint16, little-endian
constexpr int data = 22;
constexpr int headSize = 22;
constexpr char kLast = 8;
constexpr char kOnly = 9;
}  // namespace backupreply
