#pragma once

#include "services/DadosImpressaoOS.h"

#include <array>

// What the A4 service-order document shows, worked out from the stored order: its title, the item lines
// (a long service description goes on to a second line without values), the parts and services totals
// (service 2, the generic product, counted with the parts), the four payment labels and the blank lines
// that fill the item area.
namespace pellurix {

// The CONFIG texts of the A4 document.
struct ConfigGraficoOS {
    QString tituloMaoObra; // OS-Titulo_MaoObra, first 14 characters
    QString sigla; // OS-SiglaRepresentativa
    bool separadorColunas = false, separadorLinhas = false;
    QString tituloObs1, tituloObs2;
    QString nomeEmpresa, subNomeEmpresa1, subNomeEmpresa2, endereco, observacao;
    std::array<QString, 4> termos;
    QString rodape;
    QString formatoQtde = QStringLiteral("#,0.00"); // the positive part of Formato_Qtde_Documento("OS", "GRAFICO")
    QString layoutImpressao; // the chosen print layout file (the receipt's title)
    QString rodapeSistema;
};

ConfigGraficoOS Le_Config_Grafico_OS();

// Characters of a service description on its first line.
inline constexpr int kCaracteresDescricaoOS = 44;
// Item lines the area holds before the filler stops.
inline constexpr int kLinhasAreaItensOS = 30;

struct LinhaGraficaOS {
    QString codigo;
    QString qtde; // formatted
    QString medida;
    QString descricao;
    bool comValores = true; // false on the continuation of a long description
    Decimal unitario, total;
    int tecnico = 0;
};

struct ConteudoGraficoOS {
    DadosImpressaoOS dados;
    QString titulo;
    QList<LinhaGraficaOS> linhas;
    Decimal totalPecas, totalServicos;
    std::array<QString, 4> planos; // payment lines 1 to 4; later ones are not shown
    bool mostraAPagar = true; // the net amount only when parts plus services are above 0
    int linhasBranco = 0; // filler rows up to 30 item lines
};

ConteudoGraficoOS Monta_Grafico_OS(const DadosImpressaoOS& dados, const ConfigGraficoOS& config);

} // namespace pellurix
