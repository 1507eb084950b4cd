#pragma once

#include <QString>

namespace pellurix::dfe::nfse {
class TDfxNFSeX;
}

// The readable text of what the screen asked the municipality and what it answered, shown in the log
// panel right after an operation (the stored answer text is another, shorter one).
namespace pellurix::nfse {

enum class OperacaoLogNFSe { Emissao = 0, ConsultaRps = 3, Cancelamento = 8 };

// `numeroNFSeTela` is the NFS-e number the screen shows: a consultation that found nothing says whether
// the RPS was never sent or the NFS-e is unknown to the municipality.
QString Texto_Log_Retorno(
    OperacaoLogNFSe operacao, dfe::nfse::TDfxNFSeX& componente, const QString& numeroNFSeTela = {});

// The red banner over the log after a refused emission.
inline const QString kBannerFalhaNFSe = QStringLiteral(
    "A SEFAZ não autorizou a emissão da NFS-e.\r\nVerifique os erros abaixo e faça os ajustes necessários.");

} // namespace pellurix::nfse
