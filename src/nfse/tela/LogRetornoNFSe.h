#pragma once

#include <QString>
#include <QStringList>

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
    "A Prefeitura não autorizou a emissão da NFS-e.\r\nVerifique os erros abaixo e faça os ajustes necessários.");
// The banner when only the check of the XML against its schema, made on this computer, refused it: nothing went out.
inline const QString kBannerValidacaoLocalNFSe
    = QStringLiteral("A NFS-e não passou na validação do XML feita neste computador e não foi enviada à Prefeitura."
                     "\r\nVerifique os erros abaixo e faça os ajustes necessários.");

// The banner for a refused emission whose error codes are `codigos`.
QString Banner_Falha_Emissao_NFSe(const QStringList& codigos);

} // namespace pellurix::nfse
