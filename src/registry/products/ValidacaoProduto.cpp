/*
 * Checks a product record before it is saved, fills in some values left blank and gathers the
 * messages for the user. Valida_Produto walks one ordered table of check functions and hands them
 * the same Contexto. A check returns nothing to let the walk go on, a warning that is stored while
 * the walk goes on, or another kind of finding that ends it. Some checks also write to the record
 * or the result, and later ones depend on it: the barcode made by check 12 is what 13 and 16
 * examine.
 */
#include "registry/products/ValidacaoProduto.h"

#include "registry/products/TamanhosProduto.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/Gtin.h"
#include "shared/estoque/Custos.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <QSet>
#include <array>

namespace pellurix {

namespace {

using Natureza = AchadoProduto::Natureza;

// Holds references only: what a check changes through p is changed in the caller's record, and
// what it changes through resultado is in what Valida_Produto returns. A mode equal to neither
// constant makes both tests false; the checks meant for inserts are then skipped and the duplicate
// searches do not leave out the product's own row.
struct Contexto {
    RegistroProduto& p;
    const QString& modo;
    const RespostasValidacao& respostas;
    ResultadoValidacao& resultado;
    bool insercao() const { return modo == kModoInsercao; }
    bool edicao() const { return modo == kModoEdicao; }
};

using Achado = std::optional<AchadoProduto>;
using Verificacao = Achado (*)(Contexto&);

// Leaves natureza, silencioso and linhaPreco at the defaults of AchadoProduto. A check that needs
// a confirmation or a duplicate-price finding sets them on the returned object. The number of the
// check is filled in by Valida_Produto.
AchadoProduto recusa(const QString& mensagem, const QString& titulo, std::optional<AbaProduto> aba,
    const QString& campo, int tipoMsg = 3)
{
    AchadoProduto achado;
    achado.mensagem = mensagem;
    achado.titulo = titulo;
    achado.aba = aba;
    achado.campo = campo;
    achado.tipoMsg = tipoMsg;
    return achado;
}

// Starts from recusa, without a tab, and changes the nature. That nature is what makes
// Valida_Produto store the finding and carry on; with the default one, the same message would end
// the walk.
AchadoProduto aviso(const QString& mensagem, const QString& titulo, const QString& campo, int tipoMsg)
{
    AchadoProduto achado = recusa(mensagem, titulo, std::nullopt, campo, tipoMsg);
    achado.natureza = Natureza::Aviso;
    return achado;
}

constexpr auto kGeral = AbaProduto::Geral;
constexpr auto kObs = AbaProduto::Obs;
constexpr auto kImpostos = AbaProduto::Impostos;

// "5,102" -> 5.102; blank -> 0; nullopt when it is no number.
std::optional<Decimal> numeroDigitado(const QString& texto)
{
    const QString limpo = TrocaVirgulaPorPonto(texto.trimmed());
    // Blank is settled before parsing so that a field left empty counts as zero, not as an error.
    // A caller that must refuse a blank has to test the text itself, as cfopsCadastrados does.
    if (limpo.isEmpty())
        return Decimal();
    return Decimal::parse(limpo);
}

// Reads "5,102" as 5.102 and turns a text that is no number into zero. That suits comparisons with
// a limit or a fixed CFOP; cfopsCadastrados uses numeroDigitado directly because it has to tell
// the two cases apart.
Decimal cfop(const QString& texto)
{
    return numeroDigitado(texto).value_or(Decimal());
}

// Only asks whether a first row comes back, so the selected column does not matter. The statement
// is read as Latin-1 and the typed values travel as parameters, outside its text.
bool existe(const char* sql, const QVariantList& valores)
{
    QSqlQuery consulta = Executa_Select(QString::fromLatin1(sql), valores);
    return consulta.next();
}

// Codes of the classification tables are integers: a text that is none finds nothing (and never
// reaches the statement's text).
std::optional<qint64> codigoInteiro(const QString& texto)
{
    bool ok = false;
    // The flag turns false for a blank, for letters and for a number beyond 64 bits. So " 12 "
    // gives 12 and "007" gives 7, while "12A" gives no value.
    const qint64 valor = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(valor) : std::nullopt;
}

bool existeCodigo(const char* sql, const QString& codigo)
{
    const auto numero = codigoInteiro(codigo);
    // A text that is no integer answers false without a query, and the short circuit also keeps
    // the empty optional from being dereferenced.
    return numero && existe(sql, { *numero });
}

// Takes the code at the start of a list item: "041 - text" gives "041". The cut comes before the
// trim, so a short "41 - text" gives "41", which has two characters and is refused by naLista.
QString tres(const QString& item)
{
    return item.left(3).trimmed();
}

// 2. Numeric limits: the first field over its limit.
Achado limites(Contexto& c)
{
    const Decimal maximo = Decimal::fromString(u"999999.99");
    const Decimal cem(100);
    const Decimal dez(10);
    // Prices come before the table below, so a price over the limit is told ahead of an excessive
    // weight or stock.
    for (const LinhaPrecoProduto& linha : c.p.precos)
        if (linha.preco > maximo) {
            auto achado = recusa(
                QStringLiteral("Valor inválido para Preço de Venda.|Por favor, informe o Preço de Venda novamente."),
                QStringLiteral("Validação do Preço"), kGeral, QStringLiteral("precos"), 2);
            achado.silencioso = true;
            return achado;
        }
    // One row for each limited field. Only the upper bound is tested here, so a negative value
    // passes this check.
    struct Limite {
        Decimal valor;
        Decimal maximo;
        bool inclusivo; // refused at the limit itself
        const char* campoPara; // "Valor inválido para <campoPara>."
        const char* campoInforme; // "Por favor, informe <campoInforme> novamente."
        const char* titulo;
        AbaProduto aba;
        const char* campo;
    };
    // The order of the rows decides which of two excessive fields is told. An ICMS rate or a CFOP
    // that is no number enters as zero and passes; aliquotaIcms and cfopsCadastrados refuse it
    // later with a message of their own.
    const Limite limites[] = {
        { c.p.peso, maximo, false, "o Peso", "o Peso", "Validação do Peso", kGeral, "peso" },
        { c.p.estoque, maximo, false, "Estoque", "o Estoque", "Validação do Estoque", kGeral, "estoque" },
        { c.p.precoCompra, maximo, false, "Preço de Compra", "o Preço de Compra", "Validação do Preço de Compra",
            kGeral, "precoCompra" },
        { c.p.custo, maximo, false, "Preço de Custo", "o Preço de Custo", "Validação do Preço de Custo", kGeral,
            "custo" },
        { c.p.custoMedio, maximo, false, "Custo Médio", "o Custo Médio", "Validação do Custo Médio", kGeral,
            "custoMedio" },
        { c.p.estoqueMinimo, maximo, false, "Estoque Mínimo", "o Estoque Mínimo", "Validação do Estoque Mínimo", kGeral,
            "estoqueMinimo" },
        { c.p.estoqueMaximo, maximo, false, "Estoque Máximo", "o Estoque Máximo", "Validação do Estoque Máximo", kGeral,
            "estoqueMaximo" },
        { c.p.aliquotaFcp, cem, false, "Alíquota do FCP", "a Alíquota do FCP", "Validação da Alíquota", kImpostos,
            "aliquotaFcp" },
        { numeroDigitado(c.p.aliquotaIcmsInterna).value_or(Decimal()), cem, false, "Alíquota do ICMS",
            "a Alíquota do ICMS", "Validação da Alíquota", kImpostos, "aliquotaIcmsInterna" },
        { c.p.aliquotaIpi, cem, false, "Alíquota do IPI", "a Alíquota do IPI", "Validação da Alíquota", kImpostos,
            "aliquotaIpi" },
        { c.p.reducaoBaseIcms, cem, false, "Redução do ICMS", "a Redução do ICMS", "Validação da Redução do ICMS",
            kImpostos, "reducaoBaseIcms" },
        { cfop(c.p.cfopExterior), dez, true, "CFOP Exterior", "o CFOP Exterior", "Validação do CFOP", kImpostos,
            "cfopExterior" },
        { cfop(c.p.cfopFora), dez, true, "CFOP para Fora", "o CFOP para Fora", "Validação do CFOP", kImpostos,
            "cfopFora" },
        { cfop(c.p.cfopDentro), dez, true, "CFOP para Dentro", "o CFOP para Dentro", "Validação do CFOP", kImpostos,
            "cfopDentro" },
    };
    for (const Limite& l : limites) {
        // Ordinary limits may be reached, CFOP limits may not: a weight of 999999.99 passes and
        // 1000000 is refused, 9.999 passes as a CFOP and 10 does not. This catches a CFOP typed
        // without its comma, since "5102" is read as 5102.
        if (l.inclusivo ? l.valor < l.maximo : l.valor <= l.maximo)
            continue;
        auto achado = recusa(QStringLiteral("Valor inválido para ") + QString::fromUtf8(l.campoPara)
                + QStringLiteral(".|Por favor, informe ") + QString::fromUtf8(l.campoInforme)
                + QStringLiteral(" novamente."),
            QString::fromUtf8(l.titulo), l.aba, QString::fromLatin1(l.campo), 2);
        achado.silencioso = true;
        return achado;
    }
    return std::nullopt;
}

// 3. The product that carries the waiter's tip must be set up as the tip's tax rules say.
Achado gorjeta(Contexto& c)
{
    const QString codigoGorjeta
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"), false);
    // Without a configured code no product is the tip. The record's code has already been trimmed
    // and upper-cased by Valida_Produto, and it must equal the configured text exactly.
    if (codigoGorjeta.isEmpty() || c.p.codigo != codigoGorjeta)
        return std::nullopt;
    // CST 041 and CSOSN 400 are both demanded, inside and outside the state, whatever the tax
    // regime. A rate that is no number is replaced by 1, so it fails the zero test; a blank rate
    // counts as zero and passes it.
    const bool conforme = tres(c.p.cstDentro) == QLatin1String("041") && tres(c.p.cstFora) == QLatin1String("041")
        && tres(c.p.csosnDentro) == QLatin1String("400") && tres(c.p.csosnFora) == QLatin1String("400")
        && cfop(c.p.cfopDentro) == Decimal::fromString(u"5.101") && cfop(c.p.cfopFora) == Decimal::fromString(u"6.101")
        && numeroDigitado(c.p.aliquotaIcmsInterna).value_or(Decimal(1)).isZero();
    const QString inicio = QStringLiteral("IMPORTANTE : 'GORJETA'|");
    // Even a correct set-up is announced, but as a warning, so the remaining checks still run. A
    // wrong one ends the validation with the rules to follow.
    if (conforme)
        return aviso(inicio
                + QStringLiteral(
                    "Você está alterando dados do produto serviço de GORJETA garçon.|pode prosseguir com OK"),
            QStringLiteral("SERVIÇO GORJETA GARÇON"), {}, 2);
    return recusa(inicio
            + QStringLiteral("Este produto está configurado como GORJETA GARÇON, exclusivamente "
                             "para o DF e outros estados que isentam de imposto este serviço,"
                             "segue como deve ficar o cadastro:|"
                             "Se contribuinte do SIMPLES:|"
                             "- Descrição Prod: \"Gorjeta\"|"
                             "- Aliq ICMS     : 0,00|"
                             "- CSOSN         : 400|"
                             "- CFOP Interno  : 5,101|"
                             "- CFOP Externo  : 6,101 (Usado na NFe)|"
                             "|"
                             "Se contribuinte do regime NORMAL:|"
                             "- Descrição Prod: \"Gorjeta\"|"
                             "- Aliq ICMS     : 0,00 |"
                             "- CST           : 41|"
                             "- CFOP Interno  : 5,101|"
                             "- CFOP Externo  : 6,101 (Usado na NFe)|"),
        QStringLiteral("NORMAS GORJETA GARÇON"), std::nullopt, {});
}

// 4. What the product held before, for the save.
Achado valoresAnteriores(Contexto& c)
{
    // The stored cost is read from the table because the record already holds the typed one. A
    // code without a row, as for a new product, gives zero. This check finds no fault and only
    // fills the result.
    QSqlQuery custo = Executa_Select(QStringLiteral("SELECT PCO_CUSTO FROM PRODUTOS WHERE CODIGO = ?"), { c.p.codigo });
    c.resultado.custoAnterior = custo.next() ? decimalDoCampo(custo, 0) : Decimal();
    // Only price group 1 is read, the one gruposDePreco insists on.
    QSqlQuery preco = Executa_Select(
        QStringLiteral("SELECT PRECO_VENDA FROM PCO_PROD WHERE CODIGO_PRODUTO = ? AND GRUPO_DE_PRECO = 1"),
        { c.p.codigo });
    c.resultado.precoAnterior = preco.next() ? decimalDoCampo(preco, 0) : Decimal();
    return std::nullopt;
}

// Tighter than the weight limit in limites, which runs first: 100000 passes, 100000.01 to
// 999999.99 is refused here, and anything higher has already been refused there.
Achado peso(Contexto& c)
{
    if (c.p.peso <= Decimal(100000))
        return std::nullopt;
    return recusa(QStringLiteral("Campo Peso é aceito no máximo até CEM MIL KILOS (100 toneladas)"),
        QStringLiteral("ERRO CAMPO PESO"), std::nullopt, QStringLiteral("peso"));
}

// Used by nome and pipeNoNome, so both forbidden characters give the same title and lead to the
// name field on the general tab.
Achado erroNome(const QString& nome, const QString& motivo)
{
    return recusa(QStringLiteral("Erro no cadastro do produto.||[") + nome + QStringLiteral("]||") + motivo,
        QStringLiteral("ERRO NOME DO PRODUTO"), kGeral, QStringLiteral("nome"));
}

// 6. A name filled, not used by another product, without the characters that break the files
// and statements built from it.
Achado nome(Contexto& c)
{
    const QString& nome = c.p.nome;
    // Blank is tested first, so an empty name gets its own message and is not searched as a
    // duplicate.
    if (nome.trimmed().isEmpty()) {
        auto achado = recusa(QStringLiteral("O nome do produto deve ser informado.||Digite um nome."),
            QStringLiteral("ERRO NOME"), std::nullopt, QStringLiteral("nome"));
        achado.silencioso = true;
        return achado;
    }
    if (nome.contains(QLatin1Char('"')))
        return erroNome(nome, QStringLiteral("Não é permitido o uso de use aspas duplas \"\" no nome do produto."));
    // The search uses the upper-case form, so "Pão" is looked up as "PÃO". The record itself keeps
    // the name as typed.
    QVariantList valores { nome.toUpper() };
    QString sql = QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE NOME = ?");
    // On an edit the product's own row would match its unchanged name, so it is left out by code.
    // The added text and the added value must stay paired, because the parameters are bound by
    // position.
    if (c.edicao()) {
        sql += QStringLiteral(" AND CODIGO <> ?");
        valores << c.p.codigo;
    }
    // The temporary Latin-1 text lives until the end of this condition, long enough for existe,
    // which makes its own copy. Keeping the pointer in a variable would leave it dangling.
    if (existe(sql.toLatin1().constData(), valores)) {
        auto achado = recusa(QStringLiteral("[NOME]||O nome do produto foi duplicado,|já existe um nome igual a este. |"
                                            "Se necessário acrescente um ponto no final do nome para diferenciar. |"
                                            "(Erro-201404261118)"),
            QStringLiteral("ERRO NOME"), std::nullopt, QStringLiteral("nome"));
        achado.silencioso = true;
        return achado;
    }
    return std::nullopt;
}

// 7. The pipe separates the fields of the system's files and messages.
Achado pipeNoNome(Contexto& c)
{
    if (!c.p.nome.contains(QLatin1Char('|')))
        return std::nullopt;
    return erroNome(c.p.nome, QStringLiteral("Não é permitido o uso do caractere pipe | no nome do produto."));
}

// 8.
Achado codigoEmUso(Contexto& c)
{
    // Only an insert can clash, since on an edit the code is expected to be in the table. A blank
    // code is not refused here.
    if (!c.insercao() || c.p.codigo.isEmpty())
        return std::nullopt;
    const QString nome
        = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), c.p.codigo, QStringLiteral("NOME"));
    // An empty name is taken to mean that the code is free. Otherwise the name found goes into the
    // message, so the user sees which product holds the code.
    if (nome.isEmpty())
        return std::nullopt;
    return recusa(QStringLiteral("Já existe um produto com este mesmo código ") + c.p.codigo
            + QStringLiteral(" , tente outro.|PRODUTO EXISTENTE:|") + nome + QLatin1Char('|'),
        QStringLiteral("CÓDIGO JÁ EXISTENTE"), kGeral, QStringLiteral("codigo"));
}

// 9.
Achado codigoFabricaEmUso(Contexto& c)
{
    const QString fabrica = c.p.codigoFabricante.trimmed();
    // Many products may have no maker's code, so a blank one is not searched.
    if (fabrica.isEmpty())
        return std::nullopt;
    QVariantList valores { c.insercao() ? c.p.codigoFabricante : fabrica };
    QString sql = QStringLiteral("SELECT CODIGO, NOME FROM PRODUTOS WHERE CODIGO_FABRICANTE = ?");
    // Leaves out the product's own row, which would otherwise be reported as a clash on an edit
    // that keeps the maker's code.
    if (c.edicao()) {
        sql += QStringLiteral(" AND CODIGO <> ?");
        valores << c.p.codigo;
    }
    QSqlQuery consulta = Executa_Select(sql, valores);
    if (!consulta.next())
        return std::nullopt;
    return recusa(QStringLiteral("O Produto: ") + consulta.value(1).toString() + QStringLiteral(" [")
            + consulta.value(0).toString()
            + QStringLiteral(
                "] ja está cadastrado no sistema com o mesmo código de fábrica informado. MSG-25072017221723"),
        QStringLiteral("CÓDIGO DE FÁBRICA JÁ EXISTENTE"), kGeral, QStringLiteral("codigoFabricante"));
}

// 10.
Achado codigosIguais(Contexto& c)
{
    const QString codigo = c.p.codigo.trimmed();
    const QString barra = c.p.codigoBarra.trimmed();
    const QString fabrica = c.p.codigoFabricante.trimmed();
    // Two blanks do not count as equal; otherwise a product with neither barcode nor maker's code
    // would be refused. The barcode can still be blank at this point because codigoBarraGerado
    // runs later.
    const auto iguais = [](const QString& a, const QString& b) { return !a.isEmpty() && !b.isEmpty() && a == b; };
    const QString titulo = QStringLiteral("Códigos Repetidos");
    if (iguais(barra, codigo))
        return recusa(QStringLiteral("O Código de Barras não pode ser igual ao Código do produto."), titulo,
            std::nullopt, QStringLiteral("codigoBarra"));
    if (iguais(fabrica, codigo))
        return recusa(QStringLiteral("O Código Fábrica não pode ser igual ao Código do produto."), titulo, std::nullopt,
            QStringLiteral("codigoFabricante"));
    if (iguais(barra, fabrica))
        return recusa(QStringLiteral("O Código de Barras não pode ser igual ao Código Fábrica do produto."), titulo,
            std::nullopt, QStringLiteral("codigoFabricante"));
    return std::nullopt;
}

// Both spellings state that there is no barcode. The comparison is exact, without trimming or
// change of case.
bool semGtin(const QString& codigoBarra)
{
    return codigoBarra == QLatin1String("SEMGTIN") || codigoBarra == QLatin1String("SEM GTIN");
}

// 11. The three codes of this product found among the codes of other products: the user decides.
Achado codigosRepetidos(Contexto& c)
{
    // The user's yes arrives as this answer. Without it the question would come back on each call
    // while the codes are repeated, and the checks after this one would not run.
    if (c.respostas.codigosRepetidosAceitos)
        return std::nullopt;
    struct Valor {
        QString valor;
        const char* cabecalho;
    };
    // The barcode is searched as typed. One that is generated comes only with the next check, and
    // on an insert codigoBarraUnico then looks it up.
    const Valor valores[] = {
        { c.p.codigo, "- O Código " },
        { c.p.codigoBarra, "- O Código BARRAS " },
        { c.p.codigoFabricante.trimmed(), "- O Código FÁBRICA " },
    };
    struct Coluna {
        const char* coluna;
        const char* rotulo;
    };
    const Coluna colunas[] = {
        { "CODIGO", "CÓDIGO REPETIDO: " },
        { "CODIGO_BARRA", "CÓDIGO BARRAS REPETIDO: " },
        { "CODIGO_FABRICANTE", "CÓDIGO FÁBRICA REPETIDO: " },
    };
    QString blocos;
    // Crosses the three values with the three columns, because a search by code looks in all of
    // them. If this product's code is 100 and product 55 has 100 as barcode, the block for "O
    // Código 100" lists 55 under "CÓDIGO BARRAS REPETIDO". At most eight queries run.
    for (const Valor& v : valores) {
        // "SEM GTIN" is the stated absence of a barcode, shared by every product without one.
        if (v.valor.trimmed().isEmpty() || semGtin(v.valor))
            continue;
        QString linhas;
        for (const Coluna& coluna : colunas) {
            // The product's code is not searched in its own column: on an insert codigoEmUso has
            // already looked there, and on an edit the row found would be the product itself.
            if (QLatin1String(coluna.coluna) == QLatin1String("CODIGO") && v.valor == c.p.codigo)
                continue;
            // Only a column name from the fixed table above enters the statement's text; the typed
            // value is a parameter.
            QString sql = QStringLiteral("SELECT P.CODIGO, P.NOME FROM PRODUTOS P WHERE P.%1 = ?")
                              .arg(QLatin1String(coluna.coluna));
            QVariantList parametros { v.valor };
            if (c.edicao()) {
                sql += QStringLiteral(" AND P.CODIGO <> ?");
                parametros << c.p.codigo;
            }
            QSqlQuery consulta = Executa_Select(sql, parametros);
            while (consulta.next())
                linhas += QString::fromUtf8(coluna.rotulo) + consulta.value(0).toString() + QStringLiteral(" - ")
                    + consulta.value(1).toString() + QLatin1Char('\n');
        }
        // The heading is written only when some row was found, so an empty set of blocks means
        // there is nothing to ask.
        if (!linhas.isEmpty())
            blocos += QString::fromUtf8(v.cabecalho) + v.valor
                + QStringLiteral(" está repetido nos produtos abaixo: \n") + linhas + QLatin1Char('\n');
    }
    if (blocos.isEmpty())
        return std::nullopt;
    auto achado
        = recusa(QStringLiteral("Deseja continuar mesmo assim?||Os seguintes códigos foram encontrados repetidos. "
                                "Não é recomendável continuar.|As pesquisas buscam dinamicamente na seguinte "
                                "ordem: código de barras, código do produto e código de fábrica.|Não é "
                                "recomendável deixar valores repetidos nesses campos em outros produtos:||")
                + blocos,
            QStringLiteral("CÓDIGOS DUPLICADOS - NÃO RECOMENDÁVEL"), std::nullopt, {}, 1);
    // Any nature other than a warning ends the walk, so the question reaches the caller in the
    // refusal's place and is told apart by this value.
    achado.natureza = Natureza::Confirmacao;
    achado.silencioso = true;
    return achado;
}

// 12. A blank barcode becomes the company's GTIN-13 of this code.
Achado codigoBarraGerado(Contexto& c)
{
    if (c.p.codigoBarra.trimmed().isEmpty()) {
        // A GTIN-13 is twelve digits and a check digit, so only a base of exactly twelve is used.
        // With another length the barcode becomes empty, which checks 13 and 16 let pass. "SEM
        // GTIN" is not blank and stays as typed.
        const QString base = Monta_Base_GTIN13(c.p.codigo);
        c.p.codigoBarra = base.size() == 12 ? Calcula_Digito_GTIN13(base) : QString();
    }
    return std::nullopt;
}

// 13.
Achado codigoBarraUnico(Contexto& c)
{
    // On an insert this holds even when the user accepted the repeated codes in check 11: another
    // product's barcode is still refused. On an edit that acceptance is enough. An empty barcode
    // and the stated absence of one may be shared.
    if (!c.insercao() || c.p.codigoBarra.isEmpty() || semGtin(c.p.codigoBarra))
        return std::nullopt;
    if (!existe("SELECT CODIGO FROM PRODUTOS WHERE CODIGO_BARRA = ?", { c.p.codigoBarra }))
        return std::nullopt;
    return recusa(QStringLiteral("Existe produto cadastrado com mesmo Código de Barras informado neste produto.|"
                                 "Impossível cadastrar mais de um produto com mesmo Código de Barras."),
        QStringLiteral("ERRO CÓDIGO DE BARRAS"), std::nullopt, QStringLiteral("codigoBarra"));
}

// 14.
Achado tipo(Contexto& c)
{
    if (!c.p.tipo.trimmed().isEmpty())
        return std::nullopt;
    return recusa(QStringLiteral("O tipo deve ser preenchido.|Digite \"P\" para produto ou \"S\" para serviço."),
        QStringLiteral("ERRO TIPO PROD. / SERV."), kGeral, QStringLiteral("tipo"));
}

// 15.
Achado fornecedor(Contexto& c)
{
    if (c.p.fornecedor.trimmed().isEmpty())
        return recusa(QStringLiteral("O código do fornecedor não pode ser vazio."),
            QStringLiteral("ERRO CÓD. DO FORNECEDOR"), kGeral, QStringLiteral("fornecedor"));
    // A supplier whose name is null counts as missing. A code such as "12A" gets the same message,
    // without a query.
    if (!existeCodigo("SELECT NOME FROM FORNECE WHERE CODIGO = ? AND NOME IS NOT NULL", c.p.fornecedor))
        return recusa(QStringLiteral("O código do FORNECEDOR não foi encontrado na tabela. Informe um código válido."),
            QStringLiteral("ERRO CÓDIGO DE FORNECEDOR"), kGeral, QStringLiteral("fornecedor"));
    return std::nullopt;
}

// 16. Only a warning: stores have products with made-up barcodes that sell fine.
Achado codigoBarraValido(Contexto& c)
{
    // Inner spaces are removed so that a barcode typed in groups is judged by its digits.
    const QString barra = Retira_Espacos(c.p.codigoBarra);
    QString mensagem;
    QString digito;
    // Nothing to judge when the barcode is empty, which includes the case where check 12 could not
    // build one. The two texts filled by Valida_GTIN are not shown; the warning has a fixed
    // wording.
    if (barra.isEmpty() || semGtin(c.p.codigoBarra) || Valida_GTIN(barra, mensagem, digito))
        return std::nullopt;
    return aviso(QStringLiteral("Código de Barras inválido"), QStringLiteral("CÓDIGO DE BARRAS"),
        QStringLiteral("codigoBarra"), 3);
}

// 17.
Achado classificacao(Contexto& c)
{
    // The value is a reference into the record, so the rows may only be used while the record
    // lives, here within the call.
    struct Classe {
        const QString& valor;
        const char* sql;
        const char* vazio;
        const char* inexistente;
        const char* titulo;
        const char* campo;
    };
    // The rows are tested in this order, blank before unknown, and the first fault is the one
    // told. A commission group whose COMISSAO is null counts as not registered.
    const Classe classes[] = {
        { c.p.grupo, "SELECT 1 FROM GR_PROD WHERE CODIGO = ?", "O campo grupo não poder ser vazio.",
            "O código do grupo não foi encontrado na tabela de grupos. Informe um grupo válido.", "ERRO GRUPO PROD.",
            "grupo" },
        { c.p.subGrupo, "SELECT 1 FROM SUBG_PR WHERE CODIGO = ?", "O campo sub grupo não poder ser vazio.",
            "O código do sub grupo não foi encontrado na tabela de sub grupos. Informe um sub grupo válido.",
            "ERRO SUB-GRUPO PROD.", "subGrupo" },
        { c.p.grupoComissao, "SELECT 1 FROM GR_COMISSAO WHERE CODIGO = ? AND COMISSAO IS NOT NULL",
            "O campo grupo de comissão não poder ser vazio.",
            "O código do grupo de comissão não foi encontrado na tabela de grupos de comissão. Informe um grupo de "
            "comissão válido.",
            "ERRO GRUPO DE COMISSÃO PROD.", "grupoComissao" },
    };
    for (const Classe& classe : classes) {
        if (classe.valor.trimmed().isEmpty())
            return recusa(QString::fromUtf8(classe.vazio), QString::fromUtf8(classe.titulo), kGeral,
                QString::fromLatin1(classe.campo));
        if (!existeCodigo(classe.sql, classe.valor))
            return recusa(QString::fromUtf8(classe.inexistente), QString::fromUtf8(classe.titulo), kGeral,
                QString::fromLatin1(classe.campo));
    }
    // The unit is not looked up in a table; it only has to be filled.
    if (c.p.unidade.trimmed().isEmpty())
        return recusa(QStringLiteral("O campo unidade não pode ser vazio."), QStringLiteral("ERRO UNIDADE"), kGeral,
            QStringLiteral("unidade"));
    return std::nullopt;
}

// 18. The first item of the size list, which lists the sizes by code.
Achado tamanho(Contexto& c)
{
    if (!c.p.tamanho.trimmed().isEmpty())
        return std::nullopt;
    const QStringList itens = Itens_Tamanhos();
    // The item is stored with its padding to five characters. When no size is registered the field
    // stays blank and the product is not refused for it.
    if (!itens.isEmpty())
        c.p.tamanho = itens.first();
    return std::nullopt;
}

// 19. The average cost follows the configured method, as an entry of no quantity at the cost typed.
Achado custoMedio(Contexto& c)
{
    // The result replaces the average cost in the caller's record, and it stays replaced even if a
    // later check refuses the product.
    c.p.custoMedio = Calcula_Custo_Medio(c.p.codigo, sessao().iCodigoFilial, Decimal(), c.p.custo, c.p.custoMedio);
    return std::nullopt;
}

// 20.
Achado precosPresentes(Contexto& c)
{
    // Stopping here on an empty list leaves gruposDePreco to deal only with lists that have rows.
    if (!c.p.precos.empty())
        return std::nullopt;
    return recusa(QStringLiteral("Você deve incluir pelo menos um preço de venda."),
        QStringLiteral("ERRO PREÇO DE VENDA"), kGeral, QStringLiteral("precos"));
}

// 21.
Achado subProdutos(Contexto& c)
{
    auto& linhas = c.p.subProdutos;
    // Rows with a blank code or "0" are unused lines of the list. They are removed from the record
    // itself, before the look-up, which would otherwise refuse them as invalid codes.
    std::erase_if(linhas, [](const LinhaSubProduto& l) {
        const QString codigo = l.codigo.trimmed();
        return codigo.isEmpty() || codigo == QLatin1String("0");
    });
    for (const LinhaSubProduto& linha : linhas)
        if (!existe("SELECT 1 FROM SUB_PRODUTO WHERE CODIGO = ?", { linha.codigo.trimmed() }))
            return recusa(QStringLiteral("Código sub-produto [") + linha.codigo + QStringLiteral("] inválido."),
                QStringLiteral("ERRO SUB-PRODUTOS"), std::nullopt, QStringLiteral("subProdutos"));
    return std::nullopt;
}

// 22.
Achado precoCompra(Contexto& c)
{
    // Refused only when both prices are above zero: 10 in real with 0 in dollar passes, 10 with 2
    // does not. Leaving both at zero is accepted.
    if (c.p.precoCompra <= Decimal() || c.p.precoCompraDolar <= Decimal())
        return std::nullopt;
    return recusa(
        QStringLiteral("Você deve optar pelo preenchimento do Preço de compra em real |ou Preço de compra em dolar."),
        QStringLiteral("ERRO PREÇO DE COMPRA"), std::nullopt, QStringLiteral("precoCompra"));
}

// 23.
Achado gruposDePreco(Contexto& c)
{
    // Collects the groups met so far, as trimmed text. It serves both to find a repeated group
    // and, after the loop, to confirm that group 1 is there.
    QSet<QString> vistos;
    for (int i = 0; i < int(c.p.precos.size()); ++i) {
        const QString grupo = c.p.precos[size_t(i)].grupo.trimmed();
        if (grupo.isEmpty())
            return recusa(QStringLiteral("Código do grupo de preço não pode ser vazio."),
                QStringLiteral("ERRO GRUPO DE PREÇO"), std::nullopt, QStringLiteral("precos"));
        if (vistos.contains(grupo)) {
            auto achado = recusa(QStringLiteral("Existem preço de vendas duplicados."),
                QStringLiteral("ERRO PREÇO DE VENDA"), std::nullopt, QStringLiteral("precos"));
            // This nature and the row's index let the caller find the repeated line. The index is
            // zero-based and points at the later one: groups 1, 2, 1 give 2.
            achado.natureza = Natureza::PrecoDuplicado;
            achado.linhaPreco = i;
            return achado;
        }
        vistos.insert(grupo);
    }
    if (!vistos.contains(QStringLiteral("1")))
        return recusa(QStringLiteral("O código \"1\" do grupo de preço deve ser cadastrado."),
            QStringLiteral("ERRO PREÇO DE VENDA"), std::nullopt, QStringLiteral("precos"));
    return std::nullopt;
}

// 24. The product whose stock this one moves.
Achado vinculoEstoque(Contexto& c)
{
    const QString vinculo = c.p.produtoBaixa.trimmed();
    if (vinculo.isEmpty())
        return std::nullopt;
    const QString titulo = QStringLiteral("ERRO PROD. VINCULADO");
    const QString campo = QStringLiteral("produtoBaixa");
    // Tested before the look-ups, because on an edit the product's own code would be found in
    // PRODUTOS and accepted.
    if (vinculo == c.p.codigo)
        return recusa(
            QStringLiteral("Não é permitido o produto de vinculo ser igual ao produto atual."), titulo, kObs, campo);
    // The link holds only a code, which may name a product or a sub-product. Found in exactly one
    // table it is accepted; found in both it would be ambiguous, and found in neither it points at
    // nothing.
    const bool produto = existe("SELECT 1 FROM PRODUTOS WHERE CODIGO = ?", { vinculo });
    const bool subProduto = existe("SELECT 1 FROM SUB_PRODUTO WHERE CODIGO = ?", { vinculo });
    if (produto && subProduto)
        return recusa(
            QStringLiteral("O código de vínculo de estoque informado não pode ser um código existente tanto na "
                           "tabela de produtos quanto na tabela de sub-produtos, tem que ser um código único."),
            QStringLiteral("ERRO COD PROD. VINCULADO"), kObs, campo);
    if (!produto && !subProduto)
        return recusa(
            QStringLiteral("Produto código \"") + vinculo + QStringLiteral("\" não encontrado."), titulo, kObs, campo);
    // The warning is put in the list directly, since the link is valid and the check returns no
    // finding. It is given only when a stock or minimum stock was typed on a product whose stock
    // is kept by another.
    if (!c.p.estoque.isZero() || !c.p.estoqueMinimo.isZero())
        c.resultado.avisos.push_back(aviso(QStringLiteral("O estoque será controlado pelo produto |") + vinculo
                + QStringLiteral(" - ") + c.p.nomeProdutoBaixa + QLatin1Char('.'),
            QStringLiteral("ESTOQUE"), {}, 0));
    return std::nullopt;
}

// 25.
Achado aliquotaIcms(Contexto& c)
{
    // The test is whether a number could be read, not whether it is zero: "0" and a blank pass,
    // "abc" is refused. The other checks that use this rate put a number of their own in place of
    // an unreadable one.
    if (numeroDigitado(c.p.aliquotaIcmsInterna))
        return std::nullopt;
    return recusa(QStringLiteral("Alíquota de ICMS para vendas para dentro do estado É INVÁLIDO|\"")
            + c.p.aliquotaIcmsInterna + QStringLiteral("\" não é um valor numérico válido|O Produto não foi gravado"),
        QStringLiteral("ERRO ALÍQUOTA DE ICMS PARA DENTRO DO ESTADO"), kImpostos,
        QStringLiteral("aliquotaIcmsInterna"));
}

// Entries need a semicolon on both sides, the ends of the list included, because naLista searches
// for the code together with its separators.
const QString kListaCst = QStringLiteral(";000;010;020;030;040;041;050;051;060;070;090;");
const QString kListaCsosn = QStringLiteral(";101;102;103;201;202;203;300;400;500;900;");

bool naLista(const QString& valor, const QString& lista)
{
    // The separators make only whole entries match. The size test keeps a longer text that spans
    // two entries, such as "000;010", from being found.
    return valor.size() == 3 && lista.contains(QLatin1Char(';') + valor + QLatin1Char(';'));
}

// Message and title are built from the same name and destination, so the checks that use it differ
// only in those words and in the field to go to.
AchadoProduto codigoTributarioInvalido(const char* nome, const char* onde, const QString& valor, const char* campo)
{
    return recusa(QString::fromUtf8(nome) + QStringLiteral(" para vendas ") + QString::fromUtf8(onde)
            + QStringLiteral(" \"") + valor + QStringLiteral("\" É INVÁLIDO|O Produto não foi gravado"),
        QStringLiteral("ERRO ") + QString::fromUtf8(nome) + QStringLiteral(" para vendas ") + QString::fromUtf8(onde),
        kImpostos, QString::fromLatin1(campo));
}

// 26.
Achado cstCsosnDentro(Contexto& c)
{
    // A blank CST, inside or outside the state, becomes 000 in the record before the tests, so
    // only a filled but unknown code is refused. CSOSN has no such default, and a blank one is
    // refused.
    for (QString* cst : { &c.p.cstDentro, &c.p.cstFora })
        if (tres(*cst).isEmpty())
            *cst = QStringLiteral("000");
    const QString cstDentro = tres(c.p.cstDentro);
    if (!naLista(cstDentro, kListaCst))
        return recusa(QStringLiteral("CST para vendas dentro do estado [") + cstDentro
                + QStringLiteral("] É INVÁLIDO|O Produto não foi gravado!||"
                                 "OBS: Se você não utiliza NF eletrônica, então esta informação não é "
                                 "importante, neste caso basta especificar qualquer CST da lista, "
                                 "só não pode ficar em branco.||"
                                 "Más se você utiliza NF eletrônica então consulte seu contador qual é |"
                                 "o CST correto para este produto quando o mesmo for vendido para |"
                                 "DENTRO DO ESTADO"),
            QStringLiteral("ERRO CST para vendas dentro do estado"), kImpostos, QStringLiteral("cstDentro"));
    if (!naLista(tres(c.p.cstFora), kListaCst))
        return codigoTributarioInvalido("CST", "fora do estado", tres(c.p.cstFora), "cstFora");
    if (!naLista(tres(c.p.csosnDentro), kListaCsosn))
        return codigoTributarioInvalido("CSOSN", "dentro do estado", tres(c.p.csosnDentro), "csosnDentro");
    return std::nullopt;
}

// Describes one CFOP of the product by destination. iniciais holds the first digits accepted, and
// digito is the one the message tells the user to start with.
struct CfopDoProduto {
    QString texto;
    const char* onde;
    const char* iniciais;
    const char* digito;
    const char* campo;
};

// Shared by cfopsCadastrados and cfopsPorDestino, so both go through the destinations in the same
// order. Inside the state a CFOP may start with 5 or 9, though the message mentions only 5:
// "5,102" passes there and "6,102" does not.
std::array<CfopDoProduto, 3> cfopsDoProduto(const Contexto& c)
{
    return { { { c.p.cfopDentro, "DENTRO DO ESTADO", "59", "5", "cfopDentro" },
        { c.p.cfopFora, "FORA DO ESTADO", "6", "6", "cfopFora" },
        { c.p.cfopExterior, "EXTERIOR", "7", "7", "cfopExterior" } } };
}

// 27.
Achado cfopsCadastrados(Contexto& c)
{
    for (const CfopDoProduto& f : cfopsDoProduto(c)) {
        const auto numero = numeroDigitado(f.texto);
        // A blank is read as zero rather than as an error, so the text is tested as well. The
        // look-up uses the number: "5,102" is searched as 5.102.
        if (!numero || f.texto.trimmed().isEmpty()
            || !existe("SELECT 1 FROM NAT_OPER WHERE CODIGO_NATUREZA = ?", { QVariant::fromValue(*numero) }))
            return recusa(QStringLiteral("CFOP \"") + f.texto.trimmed() + QStringLiteral("\" para ")
                    + QString::fromUtf8(f.onde) + QStringLiteral(",|não está cadastrado ou não informado."),
                QStringLiteral("CFOP INVÁLIDO"), kImpostos, QString::fromLatin1(f.campo));
    }
    return std::nullopt;
}

// 28.
Achado cfopsPorDestino(Contexto& c)
{
    for (const CfopDoProduto& f : cfopsDoProduto(c)) {
        const QString texto = f.texto.trimmed();
        // The empty test must stay first, because front() may not be called on an empty string.
        if (texto.isEmpty() || !QString::fromLatin1(f.iniciais).contains(texto.front()))
            return recusa(QStringLiteral("CFOP para ") + QString::fromUtf8(f.onde)
                    + QStringLiteral(",|tem que iniciar com o numeral ") + QString::fromLatin1(f.digito),
                QStringLiteral("CFOP INVÁLIDO"), kImpostos, QString::fromLatin1(f.campo));
    }
    return std::nullopt;
}

// 29.
Achado csosnFora(Contexto& c)
{
    // Kept apart from cstCsosnDentro because the CFOP checks come between the two in the order of
    // messages.
    if (naLista(tres(c.p.csosnFora), kListaCsosn))
        return std::nullopt;
    return codigoTributarioInvalido("CSOSN", "fora do estado", tres(c.p.csosnFora), "csosnFora");
}

// 30. Fuels (CFOPs 5.650 to 5.666) carry their ANP code and description into the NF-e.
Achado combustivel(Contexto& c)
{
    // The codes are written as they are typed, with a comma, and a dot stands before each one. The
    // dot put in front of the typed CFOP ties the match to the start of an entry: "5,656" is
    // searched as ".5,656" and found, "5,102" is not.
    const QString cfops
        = QStringLiteral(".5,650.5,651.5,652.5,653.5,654.5,655.5,656.5,657.5,658.5,659.5,660.5,661.5,662."
                         "5,663.5,664.5,665.5,666");
    const QString dentro = c.p.cfopDentro.trimmed();
    // Both obs2 and pesquisa2 must be filled for a fuel; with either one blank the product is
    // refused and the user is led to obs2.
    if (dentro.isEmpty() || !cfops.contains(QLatin1Char('.') + dentro)
        || (!c.p.obs2.trimmed().isEmpty() && !c.p.pesquisa2.trimmed().isEmpty()))
        return std::nullopt;
    return recusa(QStringLiteral("Você selecionou um CFOP para operações dentro do estado que indica que o produto é "
                                 "derivado de petróleo, Informe o Código ANP e a Descrição ANP do produto para "
                                 "prosseguir com a gravação."),
        QStringLiteral("PRODUTO DERIVADO DE PETRÓLEO"), kObs, QStringLiteral("obs2"), 2);
}

// The number only labels the finding. The walk follows the position in the table, so a new check
// takes effect where its row is placed.
struct LinhaVerificacao {
    int numero;
    Verificacao verificar;
};

// The order is the users' order of messages: change it and a product refused for two reasons tells the
// other one first.
const LinhaVerificacao kVerificacoes[] = {
    { 2, limites },
    { 3, gorjeta },
    { 4, valoresAnteriores },
    { 5, peso },
    { 6, nome },
    { 7, pipeNoNome },
    { 8, codigoEmUso },
    { 9, codigoFabricaEmUso },
    { 10, codigosIguais },
    { 11, codigosRepetidos },
    { 12, codigoBarraGerado },
    { 13, codigoBarraUnico },
    { 14, tipo },
    { 15, fornecedor },
    { 16, codigoBarraValido },
    { 17, classificacao },
    { 18, tamanho },
    { 19, custoMedio },
    { 20, precosPresentes },
    { 21, subProdutos },
    { 22, precoCompra },
    { 23, gruposDePreco },
    { 24, vinculoEstoque },
    { 25, aliquotaIcms },
    { 26, cstCsosnDentro },
    { 27, cfopsCadastrados },
    { 28, cfopsPorDestino },
    { 29, csosnFora },
    { 30, combustivel },
};

} // namespace

// Runs the checks until one refuses. The record is changed in place, so what was filled in or
// removed before a refusal stays in it. The warnings gathered up to that point are returned
// together with the refusal.
ResultadoValidacao Valida_Produto(RegistroProduto& produto, const QString& modo, const RespostasValidacao& respostas)
{
    ResultadoValidacao resultado;
    // Done before the first check because several compare the code with other values or search for
    // it: " ab1 " becomes "AB1".
    produto.codigo = maiusculas(produto.codigo.trimmed());
    Contexto contexto { produto, modo, respostas, resultado };
    for (const LinhaVerificacao& linha : kVerificacoes) {
        Achado achado = linha.verificar(contexto);
        if (!achado)
            continue;
        achado->verificacao = linha.numero;
        // Only a warning lets the walk continue. A confirmation or a repeated price takes the
        // place of a refusal, and its natureza tells the caller which one it is.
        if (achado->natureza == Natureza::Aviso) {
            resultado.avisos.push_back(std::move(*achado));
            continue;
        }
        resultado.recusa = std::move(achado);
        break;
    }
    return resultado;
}

} // namespace pellurix
