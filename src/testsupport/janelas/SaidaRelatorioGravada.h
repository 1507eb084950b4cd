#pragma once

#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"

#include <QStringList>

// What report screen tests put in place of the printers and of the preview.
namespace pellurix::teste {

// One printer, "HP LASER", which is also the default.
class ImpressoraHpLaser : public FonteImpressoras {
public:
    QStringList nomes() const override { return { QStringLiteral("HP LASER") }; }
    QString padrao() const override { return QStringLiteral("HP LASER"); }
};

// Each output's laid-out page texts joined by "|", one entry per preview or print, after the prefix of its way.
class SaidaRelatorioGravada : public SaidaRelatorioGrafico {
public:
    explicit SaidaRelatorioGravada(QStringList& saidas, QString prefixoTela = {}, QString prefixoImpressora = {})
        : m_saidas(saidas)
        , m_prefixoTela(std::move(prefixoTela))
        , m_prefixoImpressora(std::move(prefixoImpressora))
    {
    }
    void visualizar(const RelatorioBandas& r) override { m_saidas << m_prefixoTela + textos(r); }
    bool imprimir(const RelatorioBandas& r) override
    {
        m_saidas << m_prefixoImpressora + textos(r);
        return true;
    }
    static QString textos(const RelatorioBandas& r)
    {
        QStringList todos;
        for (const PaginaRelatorio& p : Paginas_Relatorio(r))
            for (const ElementoBanda& e : p.elementos)
                if (e.tipo == ElementoBanda::Tipo::Texto && !e.texto.isEmpty())
                    todos << e.texto;
        return todos.join(QLatin1Char('|'));
    }

private:
    QStringList& m_saidas;
    QString m_prefixoTela;
    QString m_prefixoImpressora;
};

// The screens' own prefixes: "TELA " for the preview, "IMPRESSORA " for the printer.
class SaidaRelatorioGravadaComVia : public SaidaRelatorioGravada {
public:
    explicit SaidaRelatorioGravadaComVia(QStringList& saidas)
        : SaidaRelatorioGravada(saidas, QStringLiteral("TELA "), QStringLiteral("IMPRESSORA "))
    {
    }
};

} // namespace pellurix::teste
