/*
 * A cancelled NFC-e's data is laid out as a narrow receipt that the user sends either to the
 * printer or to a PDF that is then offered for e-mail. The layout is built once, before the
 * question, as a set of functions that draw the title, detail and summary bands on demand, so
 * print, preview and PDF come from the same description. The PDF path depends only on the program
 * folder and the note's number.
 */
#include "nfce/forms/TF_NFC110_CancelaNFC.h"

#include "email/forms/TF_DI_RelEmail.h"
#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"
#include "shared/impressao/ui/RelatorioBandas.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AbreArquivo.h"

namespace pellurix {

namespace {

const QString kTitulo = QStringLiteral("Comprovante de Cancelamento de NFC-e");

QFont fonte(int pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

} // namespace

QString Arquivo_PDF_Comprovante_Cancelamento(const QString& numero)
{
    // The program folder is joined without a separator, so it must already end in one. The result
    // is a Windows-style path; it goes through plataforma::caminhoLocal before the file is
    // written, opened or attached. A second receipt for the same number gets the same name.
    return sessao().sPastaSistema + QStringLiteral("Enviados\\ComprovanteCancelamento_NFCe_") + numero
        + QStringLiteral(".pdf");
}

RelatorioBandas Relatorio_Comprovante_Cancelamento(const ComprovanteCancelamentoNFCe& d)
{
    RelatorioBandas r;
    r.tamanhoPagina = QPageSize(QSizeF(73.5, 150.1), QPageSize::Millimeter, QStringLiteral("Cupom"));
    r.margens = QRectF(2, 2, 2, 2);
    r.titulo = QStringLiteral("Cupom de Cancelamento");
    // Read after the page size and margins have been set, because the usable width follows from
    // them. The row helper keeps a copy of it.
    const qreal largura = r.larguraUtil();
    // Places one text at y and moves y below it. The height is measured for the usable width, so a
    // long reason or name pushes the following rows down: a text 3 high at y 0 puts the next one
    // at 3.5.
    const auto linha = [largura](Banda& b, qreal& y, const QString& texto, const QFont& f,
                           Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        const qreal altura = Altura_Texto(texto, f, largura);
        b.memo(QRectF(0, y, largura, altura), texto, f, a);
        y += altura + 0.5;
    };
    // The receipt data and the row helper are captured by value, since the bands are drawn after
    // this function has returned. Capturing them by reference would leave them dangling.
    r.bandaTitulo = [d, linha]() {
        Banda b;
        qreal y = 0;
        linha(b, y, QStringLiteral("CNPJ: ") + d.cnpjEmpresa, fonte(7), Qt::AlignHCenter | Qt::AlignTop);
        linha(b, y, d.nomeEmpresa, fonte(8, true), Qt::AlignHCenter | Qt::AlignTop);
        y += 1;
        linha(b, y, QStringLiteral("Comprovante de Cancelamento"), fonte(9, true), Qt::AlignHCenter | Qt::AlignTop);
        linha(b, y, QStringLiteral("NFC-e Nr: ") + d.numero, fonte(8, true), Qt::AlignHCenter | Qt::AlignTop);
        linha(b, y, QStringLiteral("Chave NFC-e"), fonte(7, true), Qt::AlignHCenter | Qt::AlignTop);
        linha(b, y, d.chave, fonte(7), Qt::AlignHCenter | Qt::AlignTop);
        // The band's height is known only after the last row, because it depends on how far the
        // texts wrapped.
        b.altura = y + 1;
        return b;
    };
    // One receipt means one detail row, so the function below ignores the row index it is given.
    r.linhas = 1;
    r.detalhe = [d, linha](int) {
        Banda b;
        qreal y = 0;
        const QFont f = fonte(7);
        linha(b, y, QStringLiteral("---------Dados da Solicitação---------"), fonte(7, true));
        linha(b, y, QStringLiteral("-Resultado: ") + d.motivo, f);
        linha(b, y, QStringLiteral("-Status........: ") + d.status, f);
        linha(b, y, QStringLiteral("-Data/Hora.....: ") + d.dataHora, f);
        linha(b, y, QStringLiteral("-Ambiente......: ") + d.ambiente, f);
        linha(b, y, QStringLiteral("-Tipo Evento...: ") + d.tipoEvento, f);
        linha(b, y, QStringLiteral("-Seq. Evento...: ") + d.sequencia, f);
        y += 1;
        linha(b, y, QStringLiteral("---------Dados do Consumidor---------"), fonte(7, true));
        linha(b, y, d.nomeCliente, f);
        linha(b, y, QStringLiteral("- CPF/CNPJ Destinatário: ") + d.cpfCnpjCliente, f);
        linha(b, y,
            QStringLiteral("- Valor Total da NFC-e: R$ ")
                + QString(d.valorTotal).replace(QLatin1Char('.'), QLatin1Char(',')),
            f);
        if (!d.urlNFC.isEmpty())
            linha(b, y, QStringLiteral("Consulte pela chave de acesso em: ") + d.urlNFC, f);
        b.altura = y + 1;
        return b;
    };
    r.sumario = [linha]() {
        Banda b;
        qreal y = 1;
        linha(b, y,
            QStringLiteral("Este comprovante atesta o cancelamento da NFC-e acima, registrado pela SEFAZ. Guarde-o "
                           "junto aos documentos da venda."),
            fonte(6), Qt::AlignHCenter | Qt::AlignTop);
        b.altura = y;
        return b;
    };
    return r;
}

bool TF_NFC110_CancelaNFC::Imprime_Comprovante_Cancelamento(const ComprovanteCancelamentoNFCe& d)
{
    const RelatorioBandas relatorio = Relatorio_Comprovante_Cancelamento(d);
    // With custom button texts the answers keep their usual codes: RespSim stands for "Imprimir"
    // and RespNao for "E-Mail (&F12)". Another answer does neither and falls through to the end.
    const int resposta
        = ExibeMsg(QStringLiteral("Seu comprovante de cancelamento foi gerado, deseja imprimir ou enviar por email?"),
            kTitulo, MsgBotoesTexto, 16, QStringLiteral("Imprimir"), QStringLiteral("E-Mail (&F12)"));
    if (resposta == RespSim) {
        OpcoesImpressao opcoes;
        opcoes.impressora = Retorna_Impressora_NFCe();
        // Without a configured NFC-e printer the receipt is previewed. A failure is reported only
        // when a printer was named, because the message quotes it.
        opcoes.visualizar = opcoes.impressora.isEmpty();
        opcoes.tituloJob = relatorio.titulo;
        if (!destinoImpressao().imprimir({ relatorio }, opcoes) && !opcoes.visualizar)
            ExibeMsg(QStringLiteral("Não foi possível imprimir o comprovante de cancelamento na impressora ")
                    + opcoes.impressora + QLatin1Char('.'),
                kTitulo, MsgErro);
    } else if (resposta == RespNao) {
        const QString arquivo = Arquivo_PDF_Comprovante_Cancelamento(d.numero);
        // The folder has to exist before the PDF is written into it. If writing fails, the method
        // returns before the offer to open the file and the e-mail, which both need it.
        plataforma::criarPastas(sessao().sPastaSistema + QStringLiteral("Enviados"));
        if (!Gera_PDF_Relatorio(relatorio, plataforma::caminhoLocal(arquivo))) {
            ExibeMsg(
                QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QLatin1Char('.'), kTitulo, MsgErro);
            return false;
        }
        Pergunta_Abrir_Arquivo(plataforma::caminhoLocal(arquivo));
        email::PedidoEmailRelatorio pedido;
        pedido.arquivo = plataforma::caminhoLocal(arquivo);
        pedido.descricao = QStringLiteral("Comprovante de Cancelamento - NFCe");
        Abre_Email_Relatorio(pedido);
    }
    return false;
}

} // namespace pellurix
