/*
 * Stages a model file for import. After checking that the receiver is off and that the storage
 * info answers, it reads the whole file. It splits the file with ModelFile into model area, system
 * block and trailer info, and stores these and the header values in DataManager. The file's
 * product ID is then compared with the connected transmitter's: a match succeeds at once, and
 * otherwise the attached model's compatible list decides which differentType message is emitted.
 */
#include "UsbManage/InputStartThread.h"

#include "Common/DataManager.h"
#include "UsbManage/ModelExchange.h"

#include <QDebug>
#include <QFile>

using namespace ModelExchange;

InputStartThread::InputStartThread(QString path) : filePath(std::move(path)) {}

ModelConfigInfo InputStartThread::ObjectSerialze(QByteArray trailer)
{
    return ModelFile::parseTrailer(trailer);
}

int InputStartThread::getPID(QString name)
{
    int pid = 0;
    // Backquotes are removed before the ID is read as hex, and an unreadable ID gives 0. When
    // several rows share the name, the last row decides.
    for (const SendorContent& row : DataManager::GetInstance()->sendorContents) {
        if (row.model != name)
            continue;
        bool ok = false;
        pid = QString(row.productId).remove(QChar('`')).toInt(&ok, 16);
        if (!ok)
            pid = 0;
    }
    return pid;
}

void InputStartThread::run()
{
    DataManager* data = DataManager::GetInstance();
    const QString readFailedText = tr("加载模型文件失败:读取文件失败!");

    emit sendProgress(0);
    clearReply();

    switch (checkReceiver()) {
    case ReceiverState::On:
        qDebug() << "InputStartThread: receiver is on";
        emit sendError(tr("请关闭接收机再操作"));
        return;
    case ReceiverState::NoAnswer:
        qDebug() << "未接收到遥控器返回数据，等待超时!" << lastCommand();
        emit sendError(tr("未接收到遥控器返回数据，等待超时!"));
        return;
    case ReceiverState::Off:
        break;
    }

    if (!readStorageInfo()) {
        qDebug() << "模型导出超时!";
        emit sendError(tr("导出失败！未接收到遥控器返回数据，等待超时!"));
        return;
    }

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        emit sendError(tr("打开文件失败"));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    // A file too short for its trailer, or whose system block would start before the file,
    // stages nothing.
    const ModelFileParts parts = ModelFile::split(bytes);
    if (!parts.layoutFits) {
        qDebug() << "InputStartThread: trailer does not fit the file" << bytes.size();
        emit sendError(readFailedText);
        return;
    }
    // These are stored before the model count is checked, so they stay staged even for a file that
    // holds no models.
    data->importModelData = parts.modelArea;
    data->importSystemData = parts.systemBlock;

    const ModelConfigInfo& info = parts.info;
    // A file with no models ends as success, with no names staged.
    if (info.modelCount == 0) {
        emit sendCusse("");
        return;
    }
    if (!parts.modelsFit) {
        qDebug() << "InputStartThread: models do not fit the file" << info.modelCount
                 << parts.modelSize;
        emit sendError(readFailedText);
        return;
    }

    const int productId = int(ModelFile::word(info.productId));
    data->importProductId = productId;
    data->importInfoResult2 = int(ModelFile::word(info.infoResult2));
    data->importModelSize = parts.modelSize;
    qDebug() << "model length :" << parts.modelSize;
    data->importInfoResult4 = int(ModelFile::word(info.infoResult4));
    ModelFile::putWord(data->importModelSizeBytes, quint32(parts.modelSize));
    for (int j = 0; j < info.modelCount; ++j)
        data->importNames.append(ModelFile::entryName(info.entries[j]));

    // A file from the same product as the connected transmitter is accepted without a question.
    data->importSameType = true;
    if (productId == data->connectedPid) {
        emit sendCusse("");
        return;
    }

    data->importSameType = false;
    const QString attached = data->sendorInfo.model;
    for (const ModuleInput& row : data->moduleInputs) {
        if (row.model != attached)
            continue;
        for (QString text : row.compatibleModels) {
            // Line breaks and semicolons are stripped from each listed name before its product ID
            // is looked up.
            text.remove('\n').remove('\r').remove(';');
            const int pid = getPID(text);
            qDebug() << "get inputModel :" << attached << text << productId << pid;
            // A match means the file's product is listed as compatible with the attached model.
            if (pid == productId) {
                emit differentType("导入的数据来自支持的其他型号设备,确定导入?");
                return;
            }
        }
    }
    // This is reached when no listed name matches, including when the attached model has no row.
    emit differentType(tr("导入的数据来自不支持的其他型号设备,请重新选择支持的数据!"));
}
