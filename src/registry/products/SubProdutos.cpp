/*
 * Describes the sub-product register as data for a generic form, and builds the searches of its
 * look-up. The definition carries the table, key, fields and texts, plus hooks that check the
 * supplier and post stock changes to the ledger within the save's transaction. Searches come back
 * as a list of steps, each with its SQL, bound value and the message for an empty result.
 */
#include "registry/products/SubProdutos.h"

#include "shared/cadastro/CampoDeclarado.h"
#include "shared/consultas/BuscaConsulta.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {

using cadastro::campo;

Decimal decimalDe(const QString& texto)
{
    // Dots are dropped as thousands separators, so "1.234,50" reaches the parser as "1234,50"; a
    // decimal part therefore has to follow a comma. Blank or unreadable text counts as 0.
    QString limpo = texto.trimmed();
    limpo.remove(QLatin1Char('.'));
    return limpo.isEmpty() ? Decimal() : lerNumero(limpo).value_or(Decimal());
}

// Writes the change of the branch's stock typed on the screen, in the save's unit of work.
void gravarEstoque(const RegistroCadastro& r, TDescTransacao& transacao)
{
    bool ok = false;
    // A branch that is no number, or lies outside 1 to 20, falls back to branch 1.
    int filial = r.value(kSubProdutoFilial).toInt(&ok);
    if (!ok || filial < 1 || filial > 20)
        filial = 1;
    // Works with the difference between the typed stock and the stock shown when the record was
    // read. Read 10 and typed 12 post a movement of 2, so if a sale took the stored stock to 7
    // meanwhile, it ends at 9 and not at 12. An untouched field gives 0 and posts nothing.
    const Decimal mudanca = decimalDe(r.value(kSubProdutoEstoque)) - decimalDe(r.value(kSubProdutoEstoqueLido));
    if (mudanca.isZero())
        return;
    // The register's movement in the ledger: only the change made here, whatever moved meanwhile.
    const QString tabela = QStringLiteral("SUB_PRODUTO");
    RazaoEstoque(transacao).mover(
        { tabela, r.value(QStringLiteral("CODIGO")).trimmed(), Parte_Da_Coluna(tabela, mudanca), true, mudanca },
        filial, { { TipoDocEstoque::Cadastro, 0 }, 0, MotivoEstoque::Cadastro });
}

// The position in this list is the search option, 0 to 2, and kMensagens follows the same order,
// so the two must change together. The blanks around the names keep them apart from the SQL they
// are joined to.
const char* const kColunasBusca[] = { " SP.NOME           ", " SP.CODIGO            ", " SP.CODIGO_FABRICANTE " };
const char* const kMensagens[] = { "Nada encontrado pelo campo Nome", "Nada encontrado pelo campo Codigo",
    "Nada encontrado pelo campo Codigo Fabricante" };

} // namespace

DefinicaoCadastro Cadastro_SubProduto()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_SubProduto");
    d.formulario = QStringLiteral("F_SubProduto");
    d.titulo = QStringLiteral("Cadastro de Sub-Produtos (F_SubProduto)");
    d.tabela = QStringLiteral("SUB_PRODUTO");
    d.colunaChave = QStringLiteral("CODIGO");
    // New codes come from the generator named on the next line.
    d.regraChave = RegraChave::Gerador;
    d.gerador = QStringLiteral("ULTIMO_CODIGO_SUBPRODUTO");
    d.chave = campo("CODIGO", "C_Cod", "Código", TipoCampo::Maiusculo, 10);
    // Insert order of the columns.
    d.campos = { campo("NOME", "C_Nome", "Nome", TipoCampo::Maiusculo, 60),
        campo("CODIGO_FORNECEDOR", "C_Forn", "Fornecedor", TipoCampo::Inteiro, 7),
        campo("CODIGO_FABRICANTE", "C_CodFabrica", "Cód. Fabricante", TipoCampo::Maiusculo, 16),
        campo("PCO_COMPRA", "C_PcoCompra", "Preço de compra em real", TipoCampo::Decimal, 18),
        campo("PCO_COMPRA_DOLAR", "C_PcoCompraDolar", "Preço de compra em dolar", TipoCampo::Decimal, 18),
        campo("PCO_CUSTO", "C_PcoCusto", "Preço de custo", TipoCampo::Decimal, 18),
        campo("CUSTO_MEDIO", "C_CustoMedio", "Custo médio", TipoCampo::Decimal, 18),
        campo("ESTOQUE_MINIMO", "C_EstoqMinimo", "Estoque mínimo", TipoCampo::Decimal, 18),
        campo("ESTOQUE_MAXIMO", "C_EstoqMaximo", "Estoque máximo", TipoCampo::Decimal, 18),
        campo("OBS1", "C_Obs", "Observação", TipoCampo::Maiusculo, 100),
        campo("DATA_CADASTRO", "C_Cadastro", "Data cadastro", TipoCampo::Data, 10),
        campo("DESATIVADO", "C_Desat", "Desativado", TipoCampo::SimNao, 1) };
    d.colunaNome = QStringLiteral("NOME");
    // Code "1" is the built-in record that the first of the texts below declares closed to change
    // and deletion.
    d.chavePadrao = QStringLiteral("1");
    d.prefixoDireitos = QStringLiteral("SPR");
    d.consulta = QStringLiteral("TF_Cons_SubProduto");
    d.prefixoConsulta = QStringLiteral("TabSubProduto");
    d.entidadeAuditoria = QStringLiteral("SUB-PRODUTO");
    // The texts are matched by position, and the second is left empty on purpose of place:
    // removing it would shift all those after it.
    d.textos = { QStringLiteral("O sub-produto de código \"1\" é default (padrão) do sistema e não pode ser excluido / "
                                "alterado"),
        {}, QStringLiteral("A descrição do sub-produto deve ser preenchida. |Digite uma descrição."),
        QStringLiteral("ERRO DESCRIÇÃO SUB-PRODUTO"), QStringLiteral("ERRO GRAVAR SUB-PRODUTO"),
        QStringLiteral("Deseja realmente excluir o sub-produto "), QStringLiteral("EXCLUIR SUB-PRODUTO"),
        QStringLiteral("ERRO EXCLUIR SUB-PRODUTO") };
    d.auditoriaAposExcluir = true;
    // An empty name from the supplier look-up is what refuses the save. Blank and unknown codes
    // both end there and differ only in the message; returning nothing lets the save go on.
    d.validarDepoisDoNome = [](const RegistroCadastro& r, bool) -> std::optional<Aviso> {
        const QString digitado = r.value(QStringLiteral("CODIGO_FORNECEDOR"));
        if (!Nome_Fornecedor_SubProduto(digitado).isEmpty())
            return std::nullopt;
        return Aviso { digitado.trimmed().isEmpty()
                ? QStringLiteral("O fornecedor deve ser informado.")
                : QStringLiteral("Fornecedor [") + digitado + QStringLiteral("] inválido."),
            QStringLiteral("ERRO SUB-PRODUTO"), 3, QStringLiteral("C_Forn") };
    };
    // This hook must answer with an optional notice, while gravarEstoque returns nothing, hence
    // the wrapper; it never refuses the insert. The hook for changes takes gravarEstoque directly.
    d.aoIncluir = [](const RegistroCadastro& r, TDescTransacao& transacao) -> std::optional<Aviso> {
        gravarEstoque(r, transacao);
        return std::nullopt;
    };
    d.aoAlterar = gravarEstoque;
    return d;
}

QString Nome_Fornecedor_SubProduto(const QString& codigoDigitado)
{
    // Only the digits of the entry count, so "12-3" looks up supplier 123. With no digits the
    // conversion gives 0, and that is the code searched.
    const QVariant nome = Consulta_Valor_SQL(
        QStringLiteral("select NOME from FORNECE where CODIGO = ?"), { Somente_Digitos(codigoDigitado).toLongLong() });
    return nome.toString();
}

QList<PassoSubProduto> Passos_Filtra_SubProdutos(int opcao, const QString& texto, bool mostrarDesativados)
{
    // Neither condition matches a null DESATIVADO, so such rows stay out of the list even when
    // deactivated ones are shown.
    const QString desativados
        = mostrarDesativados ? QStringLiteral(" and DESATIVADO is not null ") : QStringLiteral(" and DESATIVADO ='N' ");
    QList<PassoSubProduto> passos;
    // Options 0 to 2 produce the single step of that column, and 3 produces all of them in the
    // order name, code, manufacturer code. Any other option leaves the list empty.
    for (int i = 0; i < 3; ++i) {
        if (opcao != i && opcao != 3)
            continue;
        // The typed text is bound, not joined to the SQL, and searched anywhere in the column.
        // Escapa_Like and the ESCAPE clause belong together: they let a typed "%" or "_" be
        // matched as an ordinary character. EstoqueFilial is a constant zero here, not a stock
        // read from the table.
        passos << PassoSubProduto { QStringLiteral(" SELECT SP.*,  0.0000 as EstoqueFilial  FROM   SUB_PRODUTO SP  "
                                                   "WHERE  SP.CODIGO IS NOT NULL  And ")
                + QString::fromLatin1(kColunasBusca[i]) + QStringLiteral(" LIKE ? ESCAPE '\\'")
                + desativados + QStringLiteral(" Order by SP.NOME "),
            { QLatin1Char('%') + Escapa_Like(texto) + QLatin1Char('%') }, QString::fromLatin1(kMensagens[i]) };
    }
    // For the search over all columns, the last step's message speaks for the whole search instead
    // of for the manufacturer code alone.
    if (opcao == 3 && !passos.isEmpty())
        passos.last().mensagem = Mensagem_Nada_Encontrado_Geral();
    return passos;
}

QString Mensagem_Nada_Encontrado_Geral()
{
    return QStringLiteral("Nada encontrado pelo campo [Todos]");
}

QString Coluna_Busca_SubProduto(int opcao)
{
    // Numbers match the positions in kColunasBusca. Option 0, the search over all columns and
    // unknown values share the name column.
    switch (opcao) {
    case 1:
        return QStringLiteral("CODIGO");
    case 2:
        return QStringLiteral("CODIGO_FABRICANTE");
    default:
        return QStringLiteral("NOME");
    }
}

} // namespace pellurix
