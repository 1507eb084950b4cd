#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/core/tabelas/EventosDFe.h"
#include "dfe/core/xml/Signature.h"
#include "dfe/nfe/modelo/DecimalFixo.h"
#include "dfe/nfe/modelo/ListaDfx.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

#include <QDateTime>
#include <QString>

// One event about an authorised NF-e or NFC-e and the authority's answer to it.
namespace pellurix::dfe::nfe {

// The recipient of an EPEC.
struct TDestinatario {
    QString UF, CNPJCPF, idEstrangeiro, IE;
};

struct TitemPedidoCollectionItem {
    TDec4 qtdeItem;
    int numItem = 0;
};
using TitemPedidoCollection = TDfxObjectList<TitemPedidoCollectionItem>;

// The conditions of use that every correction letter carries.
extern const QString kCondicoesUsoCCe;

class TDetEvento {
public:
    QString descEvento;
    QString xCorrecao;
    const QString& xCondUso() const { return m_xCondUso; }
    // An empty value gives the correction letter's conditions of use.
    void setXCondUso(const QString& valor) { m_xCondUso = valor.isEmpty() ? kCondicoesUsoCCe : valor; }
    QString nProt;
    QString xJust;
    int cOrgaoAutor = 0;
    TdfxTpAutor tpAutor = TdfxTpAutor::taEmpresaEmitente;
    QString verAplic;
    QDateTime dhEmi;
    TdfxTpNF tpNF = TdfxTpNF::tnSaida;
    QString IE;
    TDestinatario dest;
    TDec4 vNF, vICMS, vST;
    TitemPedidoCollection itemPedido;
    QString idPedidoCancelado;
    QString chNFeRef;
    QDateTime dhEntrega;
    QString nDoc;
    QString xNome;
    double latGPS = 0;
    double longGPS = 0;
    QString hashComprovante;
    QDateTime dhHashComprovante;
    QString nProtEvento;
    TautXMLCollection autXML;
    TdfxTipoAutorizacao tpAutorizacao = TdfxTipoAutorizacao::taNaoPermite;

private:
    QString m_xCondUso;
};

class TInfEvento {
public:
    QString Id;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taHomologacao;
    QString CNPJ; // the author; empty: the issuer named in the key
    int cOrgaoInformado = 0; // 0: the state of the key
    QString chNFe;
    QDateTime dhEvento;
    TdfxTpEvento tpEvento = TdfxTpEvento::teCCe;
    int nSeqEvento = 0;
    QString versaoEvento;
    TDetEvento detEvento;

    // The organ given, else the state code of the key (0 when not a number).
    int cOrgao() const;
    // The six-digit code; empty when the type has none.
    QString TipoEvento() const;
    // The catalogue's description; empty for the types without one.
    QString DescEvento() const;
};

struct TRetchNFePendCollectionItem {
    QString chNFePend;
};
using TRetchNFePendCollection = TDfxObjectList<TRetchNFePendCollectionItem>;

struct TRetInfEvento {
    QString Id;
    TdfxTipoAmbiente tpAmb = TdfxTipoAmbiente::taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chNFe;
    TdfxTpEvento tpEvento = TdfxTpEvento::teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;
    QString emailDest;
    int cOrgaoAutor = 0;
    QDateTime dhRegEvento;
    QString nProt;
    TRetchNFePendCollection chNFePend;
    QString XML;
    QString NomeArquivo; // full name of the procEventoNFe file, once saved
};

struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    TSignature Signature;
    TRetInfEvento RetInfEvento;
    QString XML;
};
using TInfEventoCollection = TDfxObjectList<TInfEventoCollectionItem>;
using TRetInfEventoCollection = TDfxObjectList<TRetInfEvento>;

// The description of an NF-e event type ("Carta de Correcao"); empty for the types without one.
QString DescricaoEventoNFe(TdfxTpEvento tipo);

} // namespace pellurix::dfe::nfe
