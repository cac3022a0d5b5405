#pragma once
// IPTC blocks in TIFF files, and why they are checked before the image library reads
// them.
//
// The image library (FreeImage 3.18 on the TIFF library 4.x) asks for a TIFF's IPTC
// block, gets its length in bytes and hands the block to its IPTC reader as four
// times that length; in a file of the other byte order it even turns the block over
// in place at that length. The reader checks every record against the length it was
// given, so a block whose records run to its very end (or one cut short, or one
// whose record lengths lie) is read, and with the other byte order written, past its
// end on the heap. Only a block that stops the reader itself, inside, on a byte that
// starts no record, is read safely.
//
// Files from outside are therefore checked first, and such blocks are left out of
// what the library sees (the picture loads without its IPTC texts); the result writer
// stores its own blocks whole and ending in padding, so they read back safely here
// and are well-formed for every other reader.

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

#include <cstddef>

class QIODevice;

// The tag that holds the IPTC block in a TIFF directory.
constexpr quint16 TIFF_TAG_IPTC = 33723;

// True when the image library's reader, handed this block as the TIFF reader hands
// it, reads only bytes inside it.
bool IptcBlockReadsInside(const unsigned char* block, size_t size);

// One directory entry of a TIFF file: the directory's offset and the entry's index.
struct STiffEntryRef {
    quint64 directory = 0;
    int index = 0;
};

// Walks the directories of a TIFF (classic or big, either byte order: the main
// chain and sub-directories, at most 64 of them) and lists the IPTC entries the
// image library could not read safely. False when the device holds no TIFF whose
// directories can be walked; the list is then empty.
bool FindUnsafeTiffIptc(QIODevice& file, QVector<STiffEntryRef>* unsafe);

// A change of a file's bytes: 'bytes' replace those at 'position'.
struct STiffPatch {
    quint64 position = 0;
    QByteArray bytes;
};

// The changes that remove the listed entries from their directories: each directory
// keeps its place, and its entry count, its entries and its link to the next
// directory close up. The file itself is not changed; readers lay the changes over
// its bytes (ApplyTiffPatches). False when a directory cannot be read.
bool TiffEntryRemoval(QIODevice& file, const QVector<STiffEntryRef>& entries, QVector<STiffPatch>* patches);

// Lays the changes over 'size' bytes read from 'position' of the file, in order (a
// later change lies over an earlier one).
void ApplyTiffPatches(const QVector<STiffPatch>& patches, quint64 position, char* data, size_t size);

// The changes that leave no unsafe IPTC entry in any directory a reader walks,
// whatever the layout. Directories may overlap (one starting inside another's
// entries), so removing an entry from one can move or restore bytes of another: the
// file with the changes laid over it is walked again, and more changes are added,
// until a walk finds no unsafe entry. False when that does not happen within a few
// rounds or a directory cannot be read: the file is then not to be read at all.
// 'patches' is empty when the file needs no change (or holds no TIFF that can be
// walked).
bool SafeTiffIptcPatches(QIODevice& file, QVector<STiffPatch>* patches);

// Stores 'block' as the IPTC block of the first directory of a classic TIFF (the
// kind the image library writes) that already has an IPTC entry: the block is
// appended at the end of the file and the entry points at it, as untyped bytes of
// the block's length. Without an IPTC entry nothing is changed. False when the file
// cannot be read or written or would grow past what a classic TIFF addresses.
bool StoreTiffIptcBlock(QIODevice& file, const QByteArray& block);
