#pragma once

#include <QImage>
#include <QString>

// The A4 page of a service order or quote, laid out on the band-report layer: company heading with the
// logo, title, dates and page; the client block; the items over the ruled area of 30 lines; the terms,
// totals, payment lines and signatures.
namespace pellurix {

struct ConteudoGraficoOS;
struct ConfigGraficoOS;
struct RelatorioBandas;

// Who sold and who served, as the caller has them (the "Vendedor:" and "Profissinal:" lines).
struct VendedorOS {
    QString codigoVendedor, nomeVendedor, codigoTecnico, nomeTecnico;
};

RelatorioBandas Relatorio_Grafico_OS(
    const ConteudoGraficoOS& conteudo, const ConfigGraficoOS& config, const VendedorOS& vendedor, const QImage& logo);

// The page above in the report catalogue as "OS_Orcamento_ClienteX"; once per run.
inline constexpr QLatin1String kLayoutGraficoOS("OS_Orcamento_ClienteX");
void Registra_Layout_Grafico_OS();

} // namespace pellurix
