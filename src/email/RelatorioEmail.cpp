/*
 * Words a report e-mail and sends it through the account window. Monta_Mensagem_Relatorio takes
 * either a given file or the data of the report screen, and Envia_Email_Relatorio_Pela_Conta sends
 * the result and confirms it only when the send succeeded. With neither source, it answers false
 * without sending.
 */
#include "email/RelatorioEmail.h"

#include "email/EnvioEmail.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::email {

namespace {
QString empresa()
{
    return Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-NOME"));
}

QString periodo(const TelaRelatorioEmail& tela)
{
    return QStringLiteral(" - Período: ") + tela.dataIni + QStringLiteral(" a ") + tela.dataFim;
}
} // namespace

std::optional<MensagemRelatorio> Monta_Mensagem_Relatorio(const PedidoEmailRelatorio& pedido)
{
    // A given file wins when the request also carries a report screen.
    if (!pedido.arquivo.isEmpty()) {
        const QString padrao
            = QStringLiteral("Segue Relatório - ") + pedido.descricao + QStringLiteral(" - ") + empresa();
        // Subject and body fall back separately, so an opener may word just one of them.
        return MensagemRelatorio { pedido.arquivo, pedido.assunto.isEmpty() ? padrao : pedido.assunto,
            pedido.corpo.isEmpty() ? padrao : pedido.corpo };
    }
    if (!pedido.tela)
        return std::nullopt;
    const TelaRelatorioEmail& tela = *pedido.tela;
    // Only sales turnover uses the title; both invoice types share one wording.
    const QString texto = tela.tipo == TelaRelatorioEmail::Tipo::GiroVendas
        ? QStringLiteral("Segue Relatório - ") + tela.titulo + QStringLiteral(" - ") + empresa() + periodo(tela)
        : QStringLiteral("Segue Relatório das NFs - ") + empresa() + periodo(tela);
    return MensagemRelatorio { tela.arquivo, texto, texto };
}

bool Envia_Email_Relatorio_Pela_Conta(
    const PedidoEmailRelatorio& pedido, const QString& destinatarios, const QString& conta)
{
    const std::optional<MensagemRelatorio> m = Monta_Mensagem_Relatorio(pedido);
    if (!m)
        return false;
    // The sending window has already told the failure, so no second box is shown.
    if (!Envia_Email_Pela_Conta(destinatarios, m->corpo, m->assunto, m->arquivo, conta))
        return false;
    ExibeMsg(QStringLiteral("E-Mail enviado para ") + destinatarios
            + QStringLiteral("|O e-mail pode demorar até 15 minutos para chegar. |Peça ao destinatário do e-mail, "
                             "para verificar também a caixa de lixo eletrônico(SPAM)."),
        QStringLiteral("ENVIAR EMAIL"), MsgInformacao);
    return true;
}

} // namespace pellurix::email
