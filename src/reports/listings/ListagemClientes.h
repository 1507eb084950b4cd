#pragma once

#include "reports/frame/LinhasRelatorio.h"

#include <QMap>
#include <QString>
#include <optional>

// The client listing: the register in a summary or a detailed style, between client codes or client groups,
// by birthday, by clients who bought nothing in a period and by last contact.
namespace pellurix::relatorios {

struct FiltroClientes {
    bool detalhado = false;
    int ordem = 0; // 0 code, 1 company name, 2 fantasy name
    bool enderecoCobranca = false; // detailed style: the billing address instead of the delivery one
    QString aniversarioInicial; // "dd/mm"; blank (or only the mask) for none
    QString aniversarioFinal;
    QString clienteInicial, clienteFinal;
    QString grupoInicial, grupoFinal;
    bool semCompra = false; // only the clients whose last purchase is outside the period
    QString compraInicial, compraFinal;
    bool contato = false; // only the clients whose last contact is inside the period
    QString contatoInicial, contatoFinal;
};

// Which edit takes the focus after a refused filter.
enum class CampoClientes {
    Nenhum,
    ClienteInicial,
    ClienteFinal,
    GrupoInicial,
    GrupoFinal,
    CompraInicial,
    ContatoInicial,
    AniversarioInicial
};

// A range with only one end filled is refused before preview and export (not before print).
bool Confere_Pares_Clientes(const FiltroClientes& filtro, CampoClientes* foco = nullptr);
// The statement, or nothing after the box naming what is wrong.
std::optional<ConsultaRelatorio> Consulta_Clientes(const FiltroClientes& filtro, CampoClientes* foco = nullptr);
// Title lines of the layout ("C_Titulo", "C_Titulo2", "L_Periodo") for preview and export.
QMap<QString, QString> Titulos_Clientes(
    const FiltroClientes& filtro, const QString& nomeInicial, const QString& nomeFinal);

} // namespace pellurix::relatorios
