/*
 * Runs a sales-turnover report from its filter record: AtualizaGiroVenda checks the period, picks
 * the loader of the kind and turns its failures into a false result. The helpers below it serve
 * the loaders: one runs a built command into a table, one closes a load with the empty-result
 * message or the audit line, and one builds the product ranges. The filter and the kind are fixed
 * at construction, and the rows loaded stay in the object for the layouts to read.
 */
#include "reports/turnover/GiroDeVendas.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>
#include <map>

namespace pellurix {

DadosGiroDeVendas::DadosGiroDeVendas(FiltroGiroDeVendas filtro, TipoGiro tipo)
    : m_filtro(std::move(filtro))
    , m_tipo(tipo)
{
}

std::pair<QDate, QDate> DadosGiroDeVendas::periodoDoFiltro() const
{
    // The NFS-e kind has its own pair of dates; the other kinds share DataIni and DataFim.
    const bool nfse = m_tipo == TipoGiro::NFSe;
    const QString primeiro = Formata_Data_MDA(nfse ? m_filtro.NFSeDataIni : m_filtro.DataIni);
    const QString ultimo
        = primeiro.isEmpty() ? QString() : Formata_Data_MDA(nfse ? m_filtro.NFSeDataFim : m_filtro.DataFim);
    // One missing date voids both: the pair returned holds two null dates, which AtualizaGiroVenda
    // detects with isValid().
    if (primeiro.isEmpty() || ultimo.isEmpty())
        return {};
    // The converted text has the month first: "3/4/2024" is 4 March.
    const auto mda = [](const QString& t) { return QDate::fromString(t, QStringLiteral("M/d/yyyy")); };
    return { mda(primeiro), mda(ultimo) };
}

bool DadosGiroDeVendas::AtualizaGiroVenda()
{
    // A negative net total is read as zero by every statement (MAXVALUE); a report changes no document.
    const auto [primeiro, ultimo] = periodoDoFiltro();
    if (!primeiro.isValid() || !ultimo.isValid()) {
        ExibeMsg(QStringLiteral(u"Preencha corretamente a data inicial e |a data final, para a emissão do relatório."),
            QStringLiteral("ERRO INTERVALO DE DATAS"), MsgErro);
        return false;
    }
    using Carga = bool (DadosGiroDeVendas::*)(const QDate&, const QDate&);
    // A new kind needs an entry here; without one it is taken as having nothing to load.
    static const std::map<TipoGiro, Carga> cargas {
        { TipoGiro::Produto, &DadosGiroDeVendas::Filtra_Giro_Produto },
        { TipoGiro::Documento, &DadosGiroDeVendas::Filtra_Giro_Documento },
        { TipoGiro::Vendedor, &DadosGiroDeVendas::Filtra_Giro_Vendedor },
        { TipoGiro::Detalhada, &DadosGiroDeVendas::Filtra_Giro_Detalhada },
        { TipoGiro::Plano, &DadosGiroDeVendas::Filtra_Giro_Plano },
        { TipoGiro::Fornecedor, &DadosGiroDeVendas::Filtra_Giro_Fornecedor },
        { TipoGiro::Grupo, &DadosGiroDeVendas::Filtra_Giro_Grupo },
        { TipoGiro::GrupoCli, &DadosGiroDeVendas::Filtra_Giro_GrupoCli },
        { TipoGiro::SubGrupo, &DadosGiroDeVendas::Filtra_Giro_SubGrupo },
        { TipoGiro::Espelho, &DadosGiroDeVendas::Filtra_Giro_Espelho },
        { TipoGiro::VenBxCusto, &DadosGiroDeVendas::Filtra_Giro_BxCusto },
        { TipoGiro::NFSe, &DadosGiroDeVendas::Filtra_Giro_NFSe },
        { TipoGiro::CliRank, &DadosGiroDeVendas::Filtra_Giro_CliRank },
    };
    const auto carga = cargas.find(m_tipo);
    // No loader means success with the tables left as they were, which is the case of
    // Desconhecido.
    if (carga == cargas.end())
        return true;
    try {
        return (this->*(carga->second))(primeiro, ultimo);
    } catch (const AbortoSilencioso&) {
        // A silent abort ends the run without the error box that other exceptions get.
        return false;
    } catch (const std::exception& e) {
        // A loader may have failed halfway, so both tables are emptied and no partial rows remain
        // to be printed.
        m_tabela = {};
        m_naoVendidos = {};
        ExibeMsg(QStringLiteral(u"Erro no Filtro de Registros do Relatório.|") + textoDoErro(e),
            QStringLiteral(u"ERRO EMITIR RELATÓRIO GIRO DE VENDAS"), MsgErro);
        return false;
    }
}

TabelaGiro DadosGiroDeVendas::consultar(const ComandoGiro& comando) const
{
    QSqlQuery q = Executa_Select(comando.sql(), comando.valores());
    return TabelaGiro::daConsulta(q);
}

bool DadosGiroDeVendas::concluir(bool vazio, const TextosCarga& textos) const
{
    // Returning here keeps an empty report out of the audit.
    if (vazio) {
        ExibeMsg(QString::fromUtf8(textos.vazio), QString::fromUtf8(textos.titulo), MsgErro);
        return false;
    }
    const bool auditado = Executa_Unidade_De_Trabalho(QString::fromUtf8(textos.tituloFalhaAuditoria),
        [&](TDescTransacao& t) { Auditoria_Sistema(QStringLiteral("C"), QString::fromUtf8(textos.auditoria), t); });
    // When the audit line could not be written, the kind's own texts record decides whether the
    // report still opens.
    return auditado || textos.abreSemAuditoria;
}

Condicao DadosGiroDeVendas::faixasDoProduto(const QString& alias) const
{
    Condicao c;
    // Text and values are appended together, because the values are matched to the "?" marks by
    // position.
    const auto somar = [&c](const Condicao& outra) {
        c.sql += outra.sql;
        c.valores += outra.valores;
    };
    const auto& f = m_filtro;
    // The product code is compared as text, while the group, sub-group and supplier codes are
    // compared as integers.
    somar(faixaGiro(alias + QStringLiteral(".CODIGO"), f.ProdutoIni, f.ProdutoFim, ChaveGiro::Texto));
    somar(faixaGiro(alias + QStringLiteral(".CODIGO_GRUPO"), f.GrupoIni, f.GrupoFim, ChaveGiro::Inteiro));
    somar(faixaGiro(alias + QStringLiteral(".CODIGO_SUB_GRUPO"), f.SubGrupoIni, f.SubGrupoFim, ChaveGiro::Inteiro));
    somar(
        faixaGiro(alias + QStringLiteral(".CODIGO_FORNECEDOR"), f.FornecedorIni, f.FornecedorFim, ChaveGiro::Inteiro));
    return c;
}

} // namespace pellurix
