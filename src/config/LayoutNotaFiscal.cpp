/*
 * Describes the fields of the invoice form and moves their print settings between memory and the
 * CONFIG rows of the logged branch. montarCampos fixes the field names; Chave_Layout_NF derives
 * three keys from each name, and both loading and saving walk the same list, so a field added
 * there is read and written without further change. Loading keeps the texts as stored, while
 * saving normalises the positions and writes everything in one transaction. Renaming a field
 * changes its keys, and the rows stored under the old ones are no longer found.
 */
#include "config/LayoutNotaFiscal.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kPrefixo = QStringLiteral("NOTA_FISCAL-");

// Builds the list in form order: 50 fields on page 0, 42 on page 1 and 13 on page 2, 105 together.
// With three keys for each field plus the product code size, that makes the 316 keys written by
// the save.
QList<CampoLayoutNF> montarCampos()
{
    QList<CampoLayoutNF> c;
    // The names are plain ASCII, so Latin-1 reads them exactly; the captions carry accents and
    // must be read as UTF-8.
    const auto pagina = [&c](int p, std::initializer_list<std::pair<const char*, const char*>> campos) {
        for (const auto& [nome, legenda] : campos)
            c << CampoLayoutNF { QString::fromLatin1(nome), QString::fromUtf8(legenda), p };
    };
    pagina(0,
        { { "Nota_Fiscal_Saida", "Saída \"X\"" }, { "Nota_Fiscal_Entrada", "Entrada \"X\"" },
            { "Numero_NF", "Número da NF" }, { "Not_Op", "Natureza da Op." }, { "CFOP", "CFOP" },
            { "Insc_Est_Subst", "Insc. Est. Subst." }, { "Razao_Social", "Nome" }, { "CGC_CPF", "CGC / CPF" },
            { "Data_Emissao", "Data de Emissão" }, { "Endereco", "Endereço" }, { "Bairro_Distrito", "Bairro / Distrito" },
            { "CEP", "CEP" }, { "Data_Entrada_Saida", "Data Entr. / Saída" }, { "Municipio", "Município" },
            { "Fone_Fax", "Fone / Fax" }, { "UF", "UF" }, { "Insc_Estadual", "Insc. Estadual" },
            { "Hora_Saida", "Hora da Saída" } });
    // Adds 24 fields, four for each letter, grouped by letter: the four of "a" come before the
    // first of "b". The letter stays lower case in the name and becomes upper case in the key, as
    // in "NOTA_FISCAL-VALOR_FATURA_A" with the kind placed before the field.
    for (const char letra : { 'a', 'b', 'c', 'd', 'e', 'f' }) {
        const QString l(QLatin1Char { letra });
        c << CampoLayoutNF { QStringLiteral("Nome_forma_pg_") + l, QStringLiteral("Nome Forma Pgto (%1)").arg(l), 0 }
          << CampoLayoutNF { QStringLiteral("Numero_Fatura_") + l, QStringLiteral("Número Fatura (%1)").arg(l), 0 }
          << CampoLayoutNF { QStringLiteral("Vencimento_Fatura_") + l, QStringLiteral("Vcto Fatura (%1)").arg(l), 0 }
          << CampoLayoutNF { QStringLiteral("Valor_Fatura_") + l, QStringLiteral("Valor Fatura (%1)").arg(l), 0 };
    }
    pagina(0,
        { { "Codigo_Produto", "Código Produto" }, { "Descricao", "Descrição" }, { "Cod_Sit_Trib", "C. Sit. Tributária" },
            { "Unidade", "Unidade" }, { "Quantidade", "Quantidade" }, { "Valor_Unitario", "Valor Unitário" },
            { "Valor_Total", "Valor Total" }, { "Aliq_ICMS", "Alíquota ICMS" } });
    // Two separate loops keep the six descriptions together, ahead of the six values.
    for (int i = 1; i <= 6; ++i)
        c << CampoLayoutNF { QStringLiteral("DescServ_%1").arg(i), QStringLiteral("Descrição %1 Serv").arg(i), 1 };
    for (int i = 1; i <= 6; ++i)
        c << CampoLayoutNF { QStringLiteral("ValorServ_%1").arg(i), QStringLiteral("Valor %1 Serv").arg(i), 1 };
    pagina(1,
        { { "ServicoX", "Serviços \"X\"" }, { "BaseISS", "Base ISS" }, { "AliquotaISS", "Alíquota ISS" },
            { "ValorISS", "Valor ISS" }, { "ValorTotServ", "Valor total Serviços" },
            { "Base_Calc_ICMS", "Base Cál. do ICMS" }, { "Valor_ICMS", "Valor do ICMS" },
            { "Base_Calc_ICMS_Subst", "Base Cál. ICMS Subst." }, { "Valor_ICMS_Subst", "Valor do ICMS Subst." },
            { "Valor_Total_Produtos", "Valor Total dos Prod." }, { "Valor_Frete", "Valor do Frete" },
            { "Valor_Seguro", "Valor do Seguro" }, { "Outras_Desp_Aces", "Outras Desp. Aces." },
            { "Valor_Total_IPI", "Valor Total do IPI" }, { "Valor_Total_Nota", "Valor Total da Nota" },
            { "Nome_Transp", "Nome Transportadora" }, { "Conta_Frete", "Frete por Conta" },
            { "Placa_Veiculo", "Placa do Veículo" }, { "UF_Placa", "UF da Placa" },
            { "CGC_Transp", "CGC / CPF da Transp." }, { "End_Transp", "End. da Transport." },
            { "Munic_Transp", "Município da Transp." }, { "UF_Transp", "UF da Transportadora" },
            { "Insc_Est_Transp", "Inscrição Estadual" }, { "Quant_Itens", "Quantidade de Ítens" },
            { "Especie", "Espécie" }, { "Marca", "Marca" }, { "Numero", "Número" }, { "Peso_Bruto", "Peso Bruto" },
            { "Peso_Liquido", "Peso Líquido" } });
    pagina(2,
        { { "Numero_NF_Canhoto", "Nr. NF Canhoto" }, { "OBSa", "OBS Linha A" }, { "OBSb", "OBS Linha B" },
            { "OBSc", "OBS Linha C" }, { "OBSd", "Nota legal 1" }, { "OBSe", "Nota legal 2" },
            { "Descontos", "Descontos" }, { "LocalPagto", "Local pagto." }, { "DataRecebimento", "Data Recebimen." },
            { "Recebedor", "Recebedor" }, { "Vendedor", "Código vendedor" }, { "Pedido", "Nr. Pedido recup." },
            { "FantasiaCli", "Fantasia cliente." } });
    return c;
}

// Its kind "T" is not among the I, L and C of the fields, so it cannot clash with the keys of the
// field Codigo_Produto.
const QString kChaveTamanho = QStringLiteral("NOTA_FISCAL-T_CODIGO_PRODUTO");
} // namespace

const QList<CampoLayoutNF>& Campos_Layout_NF()
{
    // Built on the first call and kept, so the returned reference stays valid and later calls cost
    // nothing.
    static const QList<CampoLayoutNF> campos = montarCampos();
    return campos;
}

QString Chave_Layout_NF(char tipo, const QString& campo)
{
    // Kind 'L' and field "Numero_NF" give "NOTA_FISCAL-L_NUMERO_NF".
    return (kPrefixo + QLatin1Char(tipo) + QLatin1Char('_') + campo).toUpper();
}

LayoutNF Carrega_Layout_NF()
{
    // Reverse index from the stored key to its kind and field name, so one pass over the branch's
    // rows fills the layout instead of one query per key.
    QHash<QString, std::pair<char, QString>> porChave;
    LayoutNF layout;
    for (const CampoLayoutNF& c : Campos_Layout_NF()) {
        // Each field gets an entry before the rows are read, so one without stored settings is
        // still present: not printed, with empty line and column.
        layout.campos.insert(c.nome, {});
        for (const char tipo : { 'I', 'L', 'C' })
            porChave.insert(Chave_Layout_NF(tipo, c.nome), { tipo, c.nome });
    }
    int tamanho = 0;
    // The query brings the branch's whole configuration; rows that belong to other settings are
    // not in the index and are skipped below.
    QSqlQuery q = Executa_Select(
        QStringLiteral("Select SECAO_CAMPO, CONTEUDO From CONFIG where FILIAL = ?"), { sessao().iCodigoFilial });
    while (q.next()) {
        const QString secao = q.value(0).toString();
        const QString conteudo = q.value(1).toString();
        // The size has no entry in the index, so it must be picked out before the lookup discards
        // it.
        if (secao == kChaveTamanho) {
            bool ok = false;
            tamanho = conteudo.trimmed().toInt(&ok);
            if (!ok)
                tamanho = 0;
            continue;
        }
        const auto achado = porChave.constFind(secao);
        if (achado == porChave.cend())
            continue;
        PosicaoLayoutNF& p = layout.campos[achado->second];
        switch (achado->first) {
        case 'I':
            // The comparison is exact: "s", a blank or other text leaves the field unprinted.
            p.imprime = conteudo == QLatin1String("S");
            break;
        case 'L':
            p.linha = conteudo;
            break;
        default:
            p.coluna = conteudo;
            break;
        }
    }
    // A missing row leaves 0 and therefore ends as 12 too. Stored sizes of 2 to 12 are kept, so 8
    // stays 8 and 13 becomes 12.
    layout.tamanhoCodigo = tamanho <= 1 || tamanho > 12 ? 12 : tamanho;
    return layout;
}

QString Normaliza_Posicao_NF(const QString& texto)
{
    QString digitos = Somente_Digitos(texto.trimmed());
    if (digitos.isEmpty())
        digitos = QStringLiteral("0");
    bool ok = false;
    const qint64 n = digitos.toLongLong(&ok);
    // The number serves only as a test and the digits themselves are returned, which keeps leading
    // zeros. "000" becomes "1", and so does a run of digits too long for 64 bits, because its
    // conversion fails.
    return !ok || n <= 0 ? QStringLiteral("1") : digitos;
}

void Grava_Layout_NF(const LayoutNF& layout)
{
    const QString filial = QString::number(sessao().iCodigoFilial);
    UnidadeDeTrabalho unidade(QStringLiteral("TF_ConfigNF"));
    for (const CampoLayoutNF& c : Campos_Layout_NF()) {
        // A field missing from the given layout yields a default entry, stored as "N" with line
        // and column "1".
        const PosicaoLayoutNF p = layout.campos.value(c.nome);
        ConfigGrava_Na_Transacao(Chave_Layout_NF('I', c.nome), p.imprime ? QStringLiteral("S") : QStringLiteral("N"),
            filial, unidade);
        ConfigGrava_Na_Transacao(Chave_Layout_NF('C', c.nome), Normaliza_Posicao_NF(p.coluna), filial, unidade);
        ConfigGrava_Na_Transacao(Chave_Layout_NF('L', c.nome), Normaliza_Posicao_NF(p.linha), filial, unidade);
    }
    // The size is forced into range before it is written: 20 is stored as 12.
    ConfigGrava_Na_Transacao(kChaveTamanho, QString::number(qBound(1, layout.tamanhoCodigo, 12)), filial, unidade);
    // Reached only when all the writes succeeded; an exception on the way leaves the function
    // before the commit.
    unidade.commit();
}

} // namespace pellurix
