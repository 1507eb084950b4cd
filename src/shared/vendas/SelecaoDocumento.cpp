/*
 * Opens one of the sales consultations and copies the row it closed on into a TIDDocVenda. Each
 * picker empties the record, opens its consultation with the list of fields it wants back, and
 * reads those fields only if the answer counts as a choice. The kind of document travels
 * separately, through the session state of escolhaDocumento(), so it is set before the
 * consultation opens. The two pickers that take verificarAcesso finish with the access check,
 * which can empty the number again.
 */
#include "shared/vendas/SelecaoDocumento.h"

#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/seguranca/Acesso.h"

namespace pellurix {

namespace {
const QString kVenOrca = QStringLiteral("TF_Cons_VenOrca");

// Builds the name under which a list column is both requested and read back; the two uses must
// agree, since a field missing from the answer reads as an empty string.
QString campoLista(const QString& coluna)
{
    return QStringLiteral("TabVen_BasicCons") + coluna;
}

// These are the fields lerIdentidade reads, so a column added there has to be requested here too.
const QStringList kIdentidade = { campoLista(QStringLiteral("TIPO_DOC")), campoLista(QStringLiteral("NR_PED_ORC_OS")),
    campoLista(QStringLiteral("CHAVE_TABELA")) };

QString texto(const RespostaConsulta& resposta, const QString& coluna)
{
    return resposta.campos.value(campoLista(coluna)).toString();
}

void lerIdentidade(const RespostaConsulta& resposta, TIDDocVenda& documento)
{
    documento.TIPO_DOC = texto(resposta, QStringLiteral("TIPO_DOC"));
    documento.NR_PED_ORC_OS = texto(resposta, QStringLiteral("NR_PED_ORC_OS"));
    documento.CHAVE_TABELA = texto(resposta, QStringLiteral("CHAVE_TABELA"));
}

// Any result other than a cancel counts as a choice here, while the service-order and cash pickers
// insist on ResultadoOK.
bool escolheu(const RespostaConsulta& resposta)
{
    return resposta.resultado != ResultadoCancelar;
}

// Type, number and key from the tablet consultation.
void selecionarNoTablet(TIDDocVenda& documento)
{
    const RespostaConsulta resposta
        = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_VenOrca_Tablet"), {}, kIdentidade });
    if (escolheu(resposta))
        lerIdentidade(resposta, documento);
}

// The one question of the pickers, asked after the consultation closed.
void exigirDireitoDeConsultarPedido(bool verificarAcesso, TIDDocVenda& documento)
{
    // The tests run from left to right, so Verifica_Acesso is reached only for a numbered order.
    // On refusal only the number is cleared; the type, key and other fields stay filled, which is
    // why callers must test the number.
    if (verificarAcesso && documento.TIPO_DOC == QLatin1String("PED") && !documento.NR_PED_ORC_OS.isEmpty()
        && !Verifica_Acesso(QStringLiteral("PED_CCONS"), true))
        documento.NR_PED_ORC_OS.clear();
}
} // namespace

void Seleciona_Documento_Venda(const QString& tipo, bool verificarAcesso, bool tablet, bool avulsa,
    const QString& textoPesquisa, bool somenteLeitura, TIDDocVenda& documento)
{
    documento = {};
    EscolhaDocumento& escolha = escolhaDocumento();
    // Cleared before opening, because the flag outlives the call in the session and a row
    // confirmed earlier would otherwise count for this consultation.
    escolha.bDocumentoEscolhido = false;
    escolha.sTipoDocConsulta = tipo;
    if (tablet) {
        selecionarNoTablet(documento);
    } else {
        QVariantMap ajustes { { QStringLiteral("SomenteLeitura"), somenteLeitura },
            { QStringLiteral("Avulsa"), avulsa } };
        // The trimming only decides whether there is a text to search for; the text itself is
        // passed on with its spaces.
        if (!textoPesquisa.trimmed().isEmpty())
            ajustes.insert(QStringLiteral("TextoPesquisa"), textoPesquisa);
        QStringList campos = kIdentidade;
        for (const char* coluna :
            { "VINCULO_DOC", "FILIAL", "CODIGO_CLIENTE", "CHAVE_NFE", "CHAVE_TABELA_NFC", "CHAVE_TABELA_NFE" })
            campos << campoLista(QString::fromLatin1(coluna));
        const RespostaConsulta resposta = Abre_Consulta(PedidoConsulta { kVenOrca, ajustes, campos });
        // Both conditions are needed: the consultation may close without a cancel and still have
        // no confirmed row, and then the record stays empty.
        if (escolheu(resposta) && escolha.bDocumentoEscolhido) {
            lerIdentidade(resposta, documento);
            documento.VINCULO_DOC = texto(resposta, QStringLiteral("VINCULO_DOC"));
            documento.FILIAL = texto(resposta, QStringLiteral("FILIAL"));
            documento.CODIGO_CLIENTE = texto(resposta, QStringLiteral("CODIGO_CLIENTE"));
            documento.CHAVE_NFE = texto(resposta, QStringLiteral("CHAVE_NFE"));
            // "NFC" has to be tested before "NF", because a link that starts with "NFC" also
            // starts with "NF" and would take the key from CHAVE_TABELA_NFE. A link with neither
            // prefix leaves the linked note's type and key empty.
            if (documento.VINCULO_DOC.startsWith(QStringLiteral("NFC"))) {
                documento.TIPO_NF_VINCULADA = QStringLiteral("NFC");
                documento.CHAVE_TABELA_NF_VINCULADA = texto(resposta, QStringLiteral("CHAVE_TABELA_NFC"));
            } else if (documento.VINCULO_DOC.startsWith(QStringLiteral("NF"))) {
                documento.TIPO_NF_VINCULADA = QStringLiteral("NFE");
                documento.CHAVE_TABELA_NF_VINCULADA = texto(resposta, QStringLiteral("CHAVE_TABELA_NFE"));
            }
        }
    }
    exigirDireitoDeConsultarPedido(verificarAcesso, documento);
}

void Seleciona_OS_Consulta_Pedidos(const QString& tipo, bool verificarAcesso, bool tablet, TIDDocVenda& documento)
{
    documento = {};
    // Only the kind is set here; bDocumentoEscolhido is neither reset nor read, so it says nothing
    // about this choice.
    escolhaDocumento().sTipoDocConsulta = tipo;
    if (tablet) {
        selecionarNoTablet(documento);
    } else {
        const RespostaConsulta resposta = Abre_Consulta(
            PedidoConsulta { kVenOrca, { { QStringLiteral("Modo"), QStringLiteral("OS") } }, kIdentidade });
        if (escolheu(resposta))
            lerIdentidade(resposta, documento);
    }
    exigirDireitoDeConsultarPedido(verificarAcesso, documento);
}

void Seleciona_Documento_OS(TIDDocVenda& documento)
{
    documento = {};
    const RespostaConsulta resposta
        = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_VenOS"), {}, kIdentidade });
    if (resposta.resultado == ResultadoOK)
        lerIdentidade(resposta, documento);
}

void Seleciona_Pedido_Caixa(TIDDocVenda& documento)
{
    documento = {};
    escolhaDocumento().sTipoDocConsulta = QStringLiteral("PED");
    const RespostaConsulta resposta = Abre_Consulta(PedidoConsulta { kVenOrca, {}, kIdentidade });
    if (resposta.resultado == ResultadoOK)
        lerIdentidade(resposta, documento);
}

} // namespace pellurix
