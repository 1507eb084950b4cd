/*
 * Takes one stored NFC-e XML through a status gate and then to paper, a preview or an e-mail. The
 * file is read once: the status is taken from that text, and the same text is later loaded into a
 * fresh component, so what was checked is what goes out. The component is configured for the
 * logged branch before the note is loaded, with a mail object attached for sending. Refusals
 * return false before the component exists, while configuration, loading and layout failures leave
 * as exceptions.
 */
#include "nfce/ImpressaoEnvioDANFCe.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/componente/ComponenteDFe.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/printing/DANFeReport.h"
#include "email/RemetenteEmail.h"
#include "nfce/SalvaDadosNFCe.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QFile>

namespace pellurix {

// The status and the reason are cut from the protocol group alone, so a cStat elsewhere in the XML
// is not mistaken for the note's own. A group holding cStat 100 gives "100" whatever the caller
// said; an XML without the group falls back to the caller's value, such as "-50".
QString Status_XML_DANFCe(const QString& xml, const QString& statusChamador, QString& motivo)
{
    const qsizetype i = xml.indexOf(QStringLiteral("<infProt"));
    // The closing tag is sought from the opening one onwards, so the length passed to mid cannot
    // be negative. A missing opening tag skips the search, since indexOf would read a start of -1
    // as the last character.
    const qsizetype f = i < 0 ? -1 : xml.indexOf(QStringLiteral("</infProt>"), i);
    const QString grupo = f < 0 ? QString() : xml.mid(i, f - i);
    motivo = Extrai_Entre_Marcadores(grupo, QStringLiteral("<xMotivo>"), QStringLiteral("</xMotivo>"));
    const QString status = Extrai_Entre_Marcadores(grupo, QStringLiteral("<cStat>"), QStringLiteral("</cStat>"));
    return status.isEmpty() ? statusChamador : status;
}

bool Imprimir_Enviar_DFX(const QString& acao, const PedidoDANFCe& p)
{
    if (p.arquivoXml.isEmpty())
        return false;
    QFile arquivo(plataforma::caminhoLocal(p.arquivoXml));
    if (!arquivo.open(QIODevice::ReadOnly)) {
        ExibeMsg(QStringLiteral("Não foi possível ler o arquivo XML da NFC-e:||") + p.arquivoXml,
            QStringLiteral("Arquivo XML"), MsgErro);
        return false;
    }
    const QString xml = QString::fromUtf8(arquivo.readAll());
    QString motivo;
    const QString status = Status_XML_DANFCe(xml, p.statusChamador, motivo);
    // Trimmed so that a setting made of blanks counts as missing in the test below.
    const QString validos
        = Le_Config(QStringLiteral("TXT"), QStringLiteral("NFE_STATUS_VALIDO_PARA_IMPRESSAO_DANFE")).trimmed();
    if (validos.isEmpty())
        ExibeMsg(
            QStringLiteral("Campo \"NFE_STATUS_VALIDO_PARA_IMPRESSAO_DANFE\", deveria estar configurado ao menos como "
                           "\"100 e/ou 150\" para a filial logada"),
            QStringLiteral("STATUS PARA IMPRESSÃO"), MsgErro);
    // The gate stands before the actions part, so a preview is held to the same list as a print or
    // an e-mail. A pending contingency note arrives with "-50" from the caller and needs that
    // status in the list.
    if (!Esta_Na_Lista(status, validos)) {
        ExibeMsg(
            QStringLiteral("Este XML não está autorizado sua IMPRESSÃO nem o seu ENVIO para o cliente! ,|o mesmo está "
                           "com o status [")
                + status + QStringLiteral("], e o motivo original deste status é :|\"") + motivo
                + QStringLiteral(
                    "\"||Nem sempre a existência de um XML de uma NF, quer dizer que está autorizado o seu "
                    "uso.|"),
            QStringLiteral("STATUS INVÁLIDO PARA IMPRESSÃO"), MsgErro);
        return false;
    }
    // Tested before the component is built; text made only of blanks counts as not filled in.
    if (acao == QStringLiteral("ENVIAR") && (p.destinatarios.trimmed().isEmpty() || p.assunto.trimmed().isEmpty())) {
        ExibeMsg(QStringLiteral("Para que email seja enviado, digite um ENDEREÇO DE EMAIL válido e um assunto"),
            QStringLiteral("ERRO ENVIAR EMAIL"), MsgErro);
        return false;
    }

    const QString filial = QString::number(sessao().iCodigoFilial);
    const QString cnpj = Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"));
    auto componente = std::make_unique<TDfxNFe>();
    componente->InicializarNFe();
    // Owned here for the whole call, because the component is handed only the raw pointer. It
    // stays null when printing or previewing.
    std::unique_ptr<dfe::TDfxMail> mail;
    TConfigNFE_DFX::ConfiguraSSL_WinCrypt(*componente, cnpj);
    if (acao == QStringLiteral("ENVIAR"))
        TConfigNFE_DFX::ConfiguraEmailDFX(mail, email::Conta_Do_Remetente(p.remetente), filial);
    TConfigNFE_DFX::ConfiguraComponenteNFe(*componente, mail.get(), QStringLiteral("Normal"),
        QStringLiteral("WINCRYPT"), QStringLiteral("NFCE"), cnpj, true, filial);
    // Emptied first so that index 0 below is the note just loaded.
    componente->NotasFiscais().Clear();
    componente->NotasFiscais().LoadFromString(xml, true);

    if (acao == QStringLiteral("ENVIAR")) {
        try {
            componente->NotasFiscais()[0].EnviarEmail(p.destinatarios, p.assunto, {}, true, { p.destinatarios });
        } catch (const std::exception& e) {
            // Only a failure of the sending itself becomes a message and false; the set-up above
            // is outside the try.
            ExibeMsg(QStringLiteral("Erro ao enviar email.||") + textoDoErro(e),
                QStringLiteral("ERRO ENVIAR EMAIL DE NF"), MsgErro);
            return false;
        }
        return true;
    }
    // The cast gives null both for a component with no layout and for one of another type, so one
    // test covers the two.
    auto* danfe = dynamic_cast<dfe::printing::TDfxDFeDANFeReport*>(componente->DANFE());
    if (!danfe)
        throw Erro(QStringLiteral("O componente da NFC-e não tem layout de DANFC-e."));
    if (acao == QStringLiteral("VISUALIZAR")) {
        danfe->MostraPreview = true;
    } else {
        danfe->MostraPreview = false;
        // The workstation's file decides: "0" opens the printer setup and leaves the printer name
        // blank, while another value, such as "1", prints without asking on the printer
        // Seleciona_Impressora_NFCe returns.
        danfe->MostraSetup
            = Le_Valor_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), QStringLiteral("TIPO_IMPRESSAO_NFCE"))
                  .trimmed()
            == QStringLiteral("0");
        danfe->Impressora = danfe->MostraSetup ? QString() : Seleciona_Impressora_NFCe();
    }
    componente->NotasFiscais().Imprimir();
    return true;
}

} // namespace pellurix
