/*
 * Carries data from a saved document back to the client's row in CLIENTES. AtualizaUltimaCompra()
 * writes inside the caller's transaction and lets its errors reach the caller.
 * AtualizaCadastroClientes() compares the document with the stored row, asks the user when the
 * configuration says so, and writes in a separate unit of work; standard exceptions there are
 * shown or logged instead of passed on.
 */
#include "sales/orders/gravacao/AtualizaCliente.h"

#include "sales/orders/gravacao/ContextoGravacao.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {
QString config(const char* chave)
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false).trimmed();
}

// An invalid date becomes a null that still has the QDate type. It is stored as NULL, and igual()
// turns it into an empty text, which matches an empty birthday in the database.
QVariant data(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// One column to compare and perhaps write: `coluna` serves both the select and the update, `tag`
// goes to c.tabela() for the write, `rotulo` is the piece of text listed in the question, and
// `tela` is the value from the document.
struct Campo {
    const char* coluna;
    const char* tag;
    const char* rotulo;
    QVariant tela;
    enum Comparacao { Texto, Digitos, Exato, SemCaixa } comparacao;
};

// Dates on either side first become ddMMyyyy, so 5 March 1980 is "05031980" whether it comes as a
// date or as the text "05/03/1980" under Digitos. That mode also makes "01310-100" equal to
// "01310100". Exato keeps even leading and trailing spaces significant.
bool igual(const Campo& campo, const QVariant& cadastro)
{
    const QString tela = campo.tela.typeId() == QMetaType::QDate
        ? campo.tela.toDate().toString(QStringLiteral("ddMMyyyy"))
        : campo.tela.toString();
    const QString guardado = cadastro.typeId() == QMetaType::QDate
        ? cadastro.toDate().toString(QStringLiteral("ddMMyyyy"))
        : cadastro.toString();
    switch (campo.comparacao) {
    case Campo::Texto:
        return tela.trimmed() == guardado.trimmed();
    case Campo::Digitos:
        return Somente_Digitos(tela) == Somente_Digitos(guardado);
    case Campo::Exato:
        return tela == guardado;
    case Campo::SemCaixa:
        return tela.trimmed().compare(guardado.trimmed(), Qt::CaseInsensitive) == 0;
    }
    return true;
}

void cadastro(const ContextoGravacao& c)
{
    const ClienteParaGravar& k = c.pedido.cliente;
    // Client code 1 leaves before any query or question.
    if (k.codigo == 1)
        return;
    if (k.enderecoEntrega) {
        c.mostrar(QStringLiteral("- Cadastro do cliente não será alterado - Tipo de endereço = COBRANÇA - "
                                 "MSG-10052015224200x"));
        return;
    }
    // The order matters: it becomes the column order of the select, so result column i belongs to
    // campos[i]. Most texts are upper-cased before the comparison, so a stored "Rua A" counts as
    // changed against "RUA A"; the e-mails use SemCaixa and do not.
    const QList<Campo> campos {
        { "ENDERECO", "30042015212710", "[Endereço], ", k.endereco.toUpper(), Campo::Texto },
        { "NUMERO", "30042015212712", "[Número do Ender.], ", k.numero.toUpper(), Campo::Texto },
        { "COMPLEMENTO", "30042015212714", "[Complemento do Ender.], ", k.complemento.toUpper(), Campo::Texto },
        { "BAIRRO", "30042015212716", "[Bairro], ", k.bairro.toUpper(), Campo::Texto },
        { "CODIGO_CIDADE", "24032017104023", "[Codigo Município], ", k.codigoCidade.toUpper(), Campo::Texto },
        { "CIDADE", "30042015212718", "[Cidade], ", k.cidade.toUpper(), Campo::Texto },
        { "ESTADO", "30042015212720", "[Estado], ", k.estado.toUpper(), Campo::Texto },
        { "CEP", "30042015212722", "[CEP], ", k.cep, Campo::Digitos },
        { "FONE1", "30042015212724", "[Telef.1], ", k.fone1, Campo::Digitos },
        { "FONE2", "30042015212726", "[Telef.2], ", k.fone2, Campo::Digitos },
        { "DATA_ANIVER", "30042015212728", "[Data Aniv.], ", data(k.dataAniversario), Campo::Digitos },
        { "OBS", "30042015212730", "[Observ.1],", k.obs1.toUpper(), Campo::Exato },
        { "EMAIL1", "30042015212732", "[E-Mail.1],", k.email1.toUpper(), Campo::SemCaixa },
        { "EMAIL2", "30042015212732", "[E-Mail.2]", k.email2.toUpper(), Campo::SemCaixa },
    };
    QString colunas;
    for (const Campo& campo : campos)
        colunas += (colunas.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(campo.coluna);
    QSqlQuery atual = Executa_Select(
        QStringLiteral("select ") + colunas + QStringLiteral(", NOME from CLIENTES where CODIGO_CLIENTE = ?"),
        { k.codigo });
    if (!atual.next())
        return;
    QString mudancas;
    for (int i = 0; i < campos.size(); ++i)
        if (!igual(campos.at(i), atual.value(i)))
            mudancas += QLatin1String(campos.at(i).rotulo);
    // Nothing differs, so the user is not asked and no unit of work is opened.
    if (mudancas.isEmpty())
        return;
    // NOME was selected after the listed columns, so its index equals the list's size: 14 columns
    // occupy 0 to 13 and the name is at 14.
    const QString nome = atual.value(int(campos.size())).toString();
    // Only the exact value "N" brings up the question; with any other setting, an empty one
    // included, the changes are written straight away. An answer other than RespSim leaves the
    // client as it was.
    if (config("PEDIDO-AGILIZAR_CAD_CLI_COMO_DELIVERY") == QLatin1String("N")
        && ExibeMsg(QStringLiteral("IMPORTANTE! Você alterou os seguintes dados cadastrais do cliente|") + nome.left(30)
                   + QStringLiteral(" (") + QString::number(k.codigo) + QStringLiteral(") :||") + mudancas
                   + QStringLiteral(" ||Deseja que o sistema aplique também essas alterações para o cadastro deste "
                                    "cliente ?||IMPORTANTE! ANTES DE CONFIRMAR, VERIFIQUE SE ESTE NOME DO CLIENTE "
                                    "ESTÁ CORRETO."),
               QStringLiteral("Cliente: ") + nome.left(20), MsgPergunta)
            != RespSim)
        return;
    const Condicao doCliente(QStringLiteral("where CODIGO_CLIENTE = ?"), { k.codigo });
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("AtualizaCadastroClientes(), ID 01012018221401"));
        c.mostrar(QStringLiteral("- Inicio alteração cadastro CLIENTE - MSG-22052015220425a"));
        // Every listed column is written, not just those named in `mudancas`. A changed phone
        // therefore also rewrites the CEP, which takes the document's punctuation even though
        // igual() found it equal. A single commit follows the last column, and an exception from
        // any write skips it.
        for (const Campo& campo : campos)
            AlteraRegistro(c.tabela(campo.tag, QStringLiteral("CLIENTES")), QLatin1String(campo.coluna), campo.tela,
                doCliente, unidade);
        unidade.commit();
        c.mostrar(
            QStringLiteral("- Gravado fisicamente (commit) a alteração no cadastro CLIENTE - MSG-23032017195123"));
    } catch (const std::exception& erro) {
        c.mostrar(QStringLiteral("- Erro durante alteração cadastro CLIENTE - MSG-08052015183718x"));
        ExibeMsg(QStringLiteral("Erro atualizando cadastro de clientes, |cliente ") + QString::number(k.codigo)
                + QLatin1Char('-') + nome.left(30) + QStringLiteral("||") + textoDoErro(erro),
            QStringLiteral("ERRO ATUALIZANDO DADOS DO CLIENTE"), MsgErro);
    }
}

} // namespace

// Does nothing for a document that is not an order. Both columns go through the caller's
// transaction and there is no commit here, so they stand or fall with the document itself.
void AtualizaUltimaCompra(const ContextoGravacao& c, TDescTransacao& transacao)
{
    if (!c.pedido_())
        return;
    const PedidoParaGravar& p = c.pedido;
    const Condicao doCliente(QStringLiteral("where CODIGO_CLIENTE = ?"), { p.cliente.codigo });
    c.mostrar(QStringLiteral("- Inicio alterando DATA_ULTIMA_COMPRA do cliente - MSG-09052015192134x"));
    AlteraRegistro(c.tabela("28042015215502", QStringLiteral("CLIENTES")), QStringLiteral("DATA_ULTIMA_COMPRA"),
        data(p.data), doCliente, transacao);
    c.mostrar(QStringLiteral("- Inicio alterando Valor da Ultima Compra do cliente - MSG-09052015192212x"));
    AlteraRegistro(c.tabela("28042015215530", QStringLiteral("CLIENTES")), QStringLiteral("VR_ULTIMA_COMPRA"),
        QVariant::fromValue(p.totalLiquido), doCliente, transacao);
}

void AtualizaCadastroClientes(const ContextoGravacao& c)
{
    try {
        cadastro(c);
    } catch (const std::exception& erro) {
        c.log(QStringLiteral("30042015212934e"), QStringLiteral("Erro  : ") + textoDoErro(erro));
    }
}

} // namespace pellurix
