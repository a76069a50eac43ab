#pragma once

#include "vcomponent.h"
#include "vimagelist.h"

#include <optional>

// An image list that keeps an unscaled copy of its images (taken when it is
// loaded), rebuilds its images at another scale from that copy, and can keep
// its images in an external file beside the program: one zlib stream of the
// stored list (vimageliststream.h), named by default after the owner and the
// list joined by "_", with the extension ".rsc".
class TvImageListEx : public TImageList, public TvComponent
{
    Q_OBJECT
public:
    explicit TvImageListEx(QObject *owner = nullptr);
    ~TvImageListEx() override;

    // Whether the form's own description carries the images.
    bool StoreToDFM() const { return FStoreToDFM; }
    void SetStoreToDFM(bool value) { FStoreToDFM = value; }
    // Whether the images are read from (and written to) the external file.
    bool StoreToExternalFile() const { return FStoreToExternalFile; }
    void SetStoreToExternalFile(bool value) { FStoreToExternalFile = value; }
    // The external file's name relative to its folder; empty: the default name.
    QString ExternalFileName() const { return FExternalFileName; }
    void SetExternalFileName(const QString &value) { FExternalFileName = value; }
    // Where the file is kept while the list is being designed.
    QString ExternalFileDesignTimeDir() const { return FExternalFileDesignTimeDir; }
    void SetExternalFileDesignTimeDir(const QString &value) { FExternalFileDesignTimeDir = value; }
    // From this scale on ResizeImages stretches the images; below it they
    // keep their pixel size, centred in the new cells.
    double MinScaleToResize() const { return FMinScaleToResize; }
    void SetMinScaleToResize(double value) { FMinScaleToResize = value; }

    // The unscaled images, as StoreAsOriginalImages last took them.
    const TImageList &OriginalImages() const { return *FOriginalImages; }
    void StoreAsOriginalImages();
    // Rebuilds the images from the unscaled copy at its size times the
    // ratio. Shows the hourglass cursor meanwhile and the default cursor
    // afterwards, also when a failure passes through.
    void ResizeImages(double ScaleRatio);

    // Reads the external file (when the list keeps its images there) and
    // takes the loaded images as the unscaled copy. A file that cannot be
    // read is reported in the platform's error box; the list keeps the
    // images it was built with.
    void Loaded() override;

    // Whether writing the list's description writes its external file too:
    // only a list that keeps its images there and has at least one.
    bool ExternalFileStored() const;
    // The external file's full path; its folder is created when missing.
    // Throws EWriteError when the folder cannot be made and checkFolder is set.
    QString GetExternalFilePath(bool checkFolder) const;
    // Writes the images into the external file, whole or not at all, and
    // returns its path. Throws EWriteError or EZLibError.
    QString WriteExternalFile() const;
    // Replaces the images by those of the external file. No file, or one
    // that holds nothing, leaves the list as it is; a damaged one throws
    // (EZLibError, EReadError) and leaves it as it is too.
    void ReadExternalFile();
    // The user's documents folder with a trailing "/".
    static QString DocumentsFolder();

protected:
    TImageList *FOriginalImages;
    bool FStoreToDFM = true;
    bool FStoreToExternalFile = false;
    QString FExternalFileName;
    QString FExternalFileDesignTimeDir;
    double FMinScaleToResize = 1.75;
};

// The cell size ResizeImages makes from an unscaled width and height: each
// times the ratio, halves to even, at least 1. None for a ratio that is not
// a positive number or a size that does not fit an int.
std::optional<QSize> ResizedCellSize(int width, int height, double scaleRatio);
