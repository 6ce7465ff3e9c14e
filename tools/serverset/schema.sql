-- The repair declarations table. The program writes and reads it by column position;
-- the status query filters on Phone (4) and FindCode (36, the code the customer gets by SMS).
-- AttachmentFolder (9) names the folder of the declaration's attachments on the FTP server.
CREATE TABLE IF NOT EXISTS RepairTabel (
    Id VARCHAR(64) NOT NULL,
    CreateTime TEXT, Reserved2 TEXT, UserName TEXT, Phone VARCHAR(64), Model TEXT, Serial TEXT,
    FaultType TEXT, Description TEXT, AttachmentFolder VARCHAR(64), Attachments TEXT, Shop TEXT,
    PurchaseTime TEXT, OldParts TEXT,
    Reserved14 TEXT, Reserved15 TEXT, Reserved16 TEXT, Reserved17 TEXT, Reserved18 TEXT,
    Reserved19 TEXT, Reserved20 TEXT, Reserved21 TEXT, Reserved22 TEXT, Reserved23 TEXT,
    Reserved24 TEXT, TrackingNo TEXT, Reserved26 TEXT, Reserved27 TEXT,
    Status TEXT, Progress TEXT, Reserved30 TEXT, WeChat TEXT, QQ TEXT, Courier TEXT,
    Consignee TEXT, Reserved35 TEXT, FindCode VARCHAR(64),
    PRIMARY KEY (Id),
    KEY (Phone),
    KEY (FindCode)
) DEFAULT CHARSET = utf8mb4;
