#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/core/tabelas/EventosDFe.h"
#include "dfe/core/tabelas/SchemaDFe.h"
#include "dfe/core/xml/Leitor.h"
#include "dfe/nfe/modelo/DecimalFixo.h"
#include "dfe/nfe/modelo/ListaDfx.h"

#include <QDateTime>
#include <QString>

// The national distribution service's answer: each document packed (gzip, Base64) with its NSU and
// schema, unpacked and summarised.
namespace pellurix::dfe::nfe {

struct TresDFe {
    QString chDFe, CNPJCPF, xNome, IE;
    QDateTime dhEmi;
    TdfxTpNF tpNF = TdfxTpNF::tnEntrada;
    TDec4 vNF;
    QString digVal;
    QDateTime dhRecbto;
    QString nProt;
    TdfxCSitNFe cSitDFe = TdfxCSitNFe::snAutorizada;
};

struct TresEvento {
    int cOrgao = 0;
    QString CNPJCPF, chDFe;
    QDateTime dhEvento;
    TdfxTpEvento tpEvento = TdfxTpEvento::teNaoMapeado;
    int nSeqEvento = 0;
    QString xEvento;
    QDateTime dhRecbto;
    QString nProt;
};

struct TDetEventoCTe {
    QString chCTe;
    TdfxModal modal = TdfxModal::mdRodoviario;
    QDateTime dhEmi;
    QString nProt;
    QDateTime dhRecbto;
};

struct TDetEventoEmit {
    QString CNPJ, IE, xNome;
};

struct TitensAverbadosCollectionItem {
    QDateTime dhEmbarque, dhAverbacao;
    QString nDue;
    int nItem = 0;
    int nItemDue = 0;
    int qItem = 0;
    int motAlteracao = 0;
};

struct TprocEvento_DetEvento {
    QString versao, descEvento, nProt, xJust, xCorrecao;
    int tpAutor = 0;
    QString verAplic;
    TDetEventoCTe CTe;
    TDetEventoEmit Emit; // "emit" is a word Qt takes
    TDfxObjectList<TitensAverbadosCollectionItem> itensAverbados;
};

struct TprocEvento_RetInfEvento {
    QString Id;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo, chDFe;
    TdfxTpEvento tpEvento = TdfxTpEvento::teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;
    QDateTime dhRegEvento;
    QString nProt;
};

struct TprocEvento {
    QString Id;
    int cOrgao = 0;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    QString CNPJ, chDFe;
    QDateTime dhEvento;
    TdfxTpEvento tpEvento = TdfxTpEvento::teNaoMapeado;
    int nSeqEvento = 0;
    QString verEvento;
    TprocEvento_DetEvento detEvento;
    TprocEvento_RetInfEvento RetinfEvento;
};

struct TdocZipCollectionItem {
    QString NSU;
    TSchemaDFe schema = TSchemaDFe::schresNFe;
    QString InfZip;
    TresDFe resDFe;
    TresEvento resEvento;
    TprocEvento procEvento;
    QString XML; // the unpacked document, with its declaration
    QString NomeArq;
};
using TdocZipCollection = TDfxObjectList<TdocZipCollectionItem>;

class TRetDistDFeInt {
public:
    explicit TRetDistDFeInt(const QString& tagDFe)
        : TagDFe(tagDFe)
    {
    }
    TLeitor Leitor;
    QString versao;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QDateTime dhResp;
    QString ultNSU, maxNSU;
    QString XML;
    TdocZipCollection docZip; // added to on every read
    QString TagDFe;

    // False without retDistDFeInt. A document that cannot be unpacked or an unknown schema raises
    // EDfxDFeException; the documents read until then stay.
    bool LerXml();

private:
    void lerDocumento(TdocZipCollectionItem& item, const QString& documento) const;
};

// Base64 then gzip (or zlib), at most `limite` bytes unpacked; raises EDfxDFeException on a bad stream.
QByteArray DescompactarDocZip(const QString& base64, qsizetype limite = 16 * 1024 * 1024);

} // namespace pellurix::dfe::nfe
