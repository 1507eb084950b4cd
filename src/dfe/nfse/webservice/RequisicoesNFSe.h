#pragma once

#include "dfe/nfse/conversao/Enumeracoes.h"

#include <QDateTime>
#include <QString>

// What the caller asks of an operation that is not a list of RPS. The answer of the operation owns its
// request; the provider's steps read it. Plain data, empty when made.
namespace pellurix::dfe::nfse {

struct TInfCancelamento {
    QString NumeroNFSe; // required
    QString SerieNFSe; // sent only when the provider asks for it
    QString ChaveNFSe; // when the number is empty, the number is taken from the key
    QString CodigoCancelamento; // required
    QString MotivoCancelamento; // sent only when the provider asks for it
    QString CodigoVerificacao; // sent only when the provider asks for it
};

struct TInfConsultaNFSe {
    TtpConsulta TipoConsulta = tcPorNumero;
    QString NumeroInicial;
    QString NumeroFinal;
    QDateTime DataInicial; // null when not used
    QDateTime DataFinal;
    QString CpfCnpjPrestador;
    QString InscMunPrestador;
    QString CpfCnpjTomador;
    QString InscMunTomador;
    QString CpfCnpjIntermediario;
    QString InscMunIntermediario;
    int Pagina = 1;
};

struct TInfConsultaLinkNFSe {
    QDateTime Competencia; // null when not used
    QDateTime DataEmissao;
    QString NumeroNFSe;
    int NumeroRps = 0;
    QString SerieRps;
    QString TipoRps;
    int Pagina = 0; // the link query requires a page: the caller sets it
};

// The event registration a national-standard event carries (no provider of this system offers events).
struct TpedRegEvento {
    TtpEvento tpEvento = teCancelamento;
    QString chNFSe;
    int nPedRegEvento = 0;
    QString cMotivo;
    QString xMotivo;
    QString chSubstituta;
};

struct TInfEvento {
    QString Id;
    QDateTime dhEvento;
    TpedRegEvento pedRegEvento;
};

} // namespace pellurix::dfe::nfse
