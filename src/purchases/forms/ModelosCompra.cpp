/*
 * Builds the column descriptions for the purchase grids and converts between typed text and
 * amounts or dates. Colunas_Itens, Colunas_Duplicatas and Colunas_Cheques each return a list of
 * columns made of a reader and, for writable ones, a writer; ModeloGrade calls the reader to paint
 * a cell and the writer when a cell is typed into. A column without a writer cannot be edited,
 * whatever the other switches say. The ModeloGradeBase methods share m_linhasMostradas, the row
 * count last announced to the views, so call recarregar after the document's list changes outside
 * the model.
 */
#include "purchases/forms/ModelosCompra.h"

#include "shared/datas/Datas.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

namespace pellurix::compras {

void ModeloGradeBase::definirGravavel(bool gravavel)
{
    // Editability is reported by flags(), so a full reset makes the views ask for it again. The
    // reset also closes an open cell editor.
    beginResetModel();
    m_gravavel = gravavel;
    // The reset shows the list as it is now, so the count is taken again here; otherwise
    // recarregar would compare with an outdated number.
    m_linhasMostradas = rowCount();
    endResetModel();
}

void ModeloGradeBase::bloquearColuna(int coluna, bool bloquear)
{
    beginResetModel();
    if (bloquear)
        m_bloqueadas.insert(coluna);
    else
        m_bloqueadas.remove(coluna);
    // Same bookkeeping as in definirGravavel: a reset must leave m_linhasMostradas equal to what
    // the views now show.
    m_linhasMostradas = rowCount();
    endResetModel();
}

void ModeloGradeBase::recarregar()
{
    // rowCount() reads the live list while m_linhasMostradas holds what the views know. With 3
    // rows shown and 3 in the rebuilt list, rows 0 to 2 are repainted; with 4 in the list, the
    // model is reset.
    if (rowCount() == m_linhasMostradas) {
        // With no rows, index(-1, ...) would be an invalid corner for dataChanged.
        if (m_linhasMostradas > 0)
            emit dataChanged(index(0, 0), index(m_linhasMostradas - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    m_linhasMostradas = rowCount();
    endResetModel();
}

QString Texto_Valor(const Decimal& valorModelosCompra)
{
    const Decimal n = valorModelosCompra.normalizado();
    // Places beyond the second become optional digits: scale 4 gives ",0.00##", while scale 0 or 1
    // is held at ",0.00" by the max.
    return formatarComMascara(n, QStringLiteral(",0.00") + QString(std::max(0, n.escala() - 2), QLatin1Char('#')));
}

Decimal Valor_Digitado(const QString& texto)
{
    // Unreadable text and a typed zero give the same result here; a caller that must tell them
    // apart has to call lerNumero itself, as saidaCampoItem does.
    return lerNumero(Limpa_Valor_Monetario(texto)).value_or(Decimal());
}

QString Texto_Qtde(const Decimal& qtde)
{
    return textoCurto(qtde);
}

namespace {

QString data(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate lerDataGrade(const QString& texto)
{
    // Text that is not a date becomes an invalid QDate, which data() shows as an empty cell, so a
    // bad entry clears the date.
    return lerData(texto).value_or(QDate());
}

template <class Linha>
ColunaGrade<Linha> texto(const char* campo, const char* titulo, QString Linha::*membro, bool gravavel = true)
{
    ColunaGrade<Linha> c { QString::fromLatin1(campo), QString::fromUtf8(titulo),
        [membro](const Linha& l) { return l.*membro; }, {} };
    // Without this writer the column stays read-only, because ModeloGrade::flags tests whether
    // escrever is set.
    if (gravavel)
        c.escrever = [membro](Linha& l, const QString& v) { l.*membro = v.toUpper(); };
    return c;
}

template <class Linha>
ColunaGrade<Linha> valorModelosCompra(
    const char* campo, const char* titulo, Decimal Linha::*membro, const QString& mascara, bool gravavel = true)
{
    // The mask is captured by value because the column outlives the call that supplied it.
    ColunaGrade<Linha> c { QString::fromLatin1(campo), QString::fromUtf8(titulo),
        [membro, mascara](const Linha& l) { return formatarComMascara(l.*membro, mascara); }, {} };
    if (gravavel)
        c.escrever = [membro](Linha& l, const QString& v) {
            // A point typed into an amount is its decimal comma.
            QString digitado = v;
            // Points are converted when there is no comma: "12.5" becomes "12,5" and "1.234"
            // becomes "1,234", but "1.234,56" keeps its thousands point.
            if (!digitado.contains(QLatin1Char(',')))
                digitado.replace(QLatin1Char('.'), QLatin1Char(','));
            l.*membro = Valor_Digitado(digitado);
        };
    return c;
}

template <class Linha> ColunaGrade<Linha> dataColuna(const char* campo, const char* titulo, QDate Linha::*membro)
{
    return { QString::fromLatin1(campo), QString::fromUtf8(titulo),
        [membro](const Linha& l) { return data(l.*membro); },
        [membro](Linha& l, const QString& v) { l.*membro = lerDataGrade(v); } };
}

} // namespace

std::vector<ColunaGrade<ItemCompra>> Colunas_Itens(const QString& mascaraMoeda)
{
    using I = ItemCompra;
    const auto somenteLeitura = [](const char* campo, const char* titulo, std::function<QString(const I&)> ler) {
        return ColunaGrade<I> { QString::fromLatin1(campo), QString::fromUtf8(titulo), std::move(ler), {} };
    };
    return {
        // Typed into only on a sub-product line (the screen brings the sub-product up); a product comes through
        // the item panel.
        { QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Código"), [](const I& i) { return i.codigo; },
            [](I& i, const QString& v) {
                // On a product line the text is dropped, yet setData still emits celulaAlterada,
                // so a listener cannot assume the code changed.
                if (i.subProduto())
                    i.codigo = v.trimmed().toUpper();
            } },
        somenteLeitura("NOME_PRODUTO", "Descrição", [](const I& i) { return i.nome; }),
        somenteLeitura("UNIDADE", "Und", [](const I& i) { return i.unidade; }),
        { QStringLiteral("TIPO_ITEM"), QStringLiteral("Tipo"), [](const I& i) { return i.tipoItem; },
            [](I& i, const QString& v) {
                const QString t = v.trimmed().toUpper();
                // Other text leaves the previous type in place.
                if (t == QLatin1String("P") || t == QLatin1String("S"))
                    i.tipoItem = t;
            } },
        somenteLeitura("QTDE", "Qtde", [](const I& i) { return Texto_Qtde(i.qtde); }),
        somenteLeitura("VALOR_UNITARIO", "Pço Compra", [](const I& i) { return Texto_Valor(i.valorUnitario); }),
        somenteLeitura("CUSTO_MEDIO", "Custo Médio", [](const I& i) { return Texto_Valor(i.custoMedio); }),
        somenteLeitura("CUSTO_UNITARIO", "Custo Unit.", [](const I& i) { return Texto_Valor(i.custoUnitario); }),
        somenteLeitura("PRECO_VENDA", "Pço Venda", [](const I& i) { return Texto_Valor(i.precoVenda[0]); }),
        somenteLeitura("VALOR_TOTAL", "Vr. Tot. Item",
            [mascaraMoeda](const I& i) { return formatarComMascara(i.valorTotal, mascaraMoeda); }),
        texto<I>("SITUACAO_TRIB", "CST", &I::situacaoTrib),
        valorModelosCompra<I>("ALIQUOTA_IPI", "% IPI", &I::aliquotaIpi, QStringLiteral("0.00")),
        valorModelosCompra<I>("ALIQUOTA_ICMS", "% ICMS", &I::aliquotaIcms, QStringLiteral("0.00")),
        texto<I>("CFOP_ITEM", "CFOP", &I::cfop),
        somenteLeitura("NCM", "NCM", [](const I& i) { return i.ncm; }),
    };
}

std::vector<ColunaGrade<DuplicataCompra>> Colunas_Duplicatas(const QString& mascaraMoeda)
{
    using D = DuplicataCompra;
    return {
        texto<D>("CCusto", "C. Custos", &D::centroCusto),
        texto<D>("NUMERO_DOC", "Nr. Documento", &D::numeroDoc),
        valorModelosCompra<D>("VALOR", "Valor", &D::valor, mascaraMoeda),
        dataColuna<D>("DATA_EMISSAO", "Emissão", &D::emissao),
        dataColuna<D>("DATA_VENCIMENTO", "Vencimento", &D::vencimento),
        texto<D>("HISTORICO", "Histórico", &D::historico),
    };
}

std::vector<ColunaGrade<ChequeCompra>> Colunas_Cheques(const QString& mascaraMoeda)
{
    using C = ChequeCompra;
    return {
        texto<C>("CONTA_PLANO", "Conta Caixa", &C::contaPlano),
        texto<C>("NUMERO_CONTA", "Conta Bancária", &C::numeroConta),
        texto<C>("NUMERO_DOC", "Nr. Cheque", &C::numeroDoc),
        valorModelosCompra<C>("VALOR", "Valor", &C::valor, mascaraMoeda),
        dataColuna<C>("DATA_LCTO", "Vencim. Chq", &C::dataLcto),
        texto<C>("HISTORICO", "Histórico", &C::historico),
    };
}

} // namespace pellurix::compras
