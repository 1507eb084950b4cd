#pragma once

#include "reports/fiscal/LogNotasEmitidas.h"
#include "reports/fiscal/NotasEmitidas.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What the scans of a branch's folder of signed files share: the files written in the listing window, the
// company CNPJ of a branch and the branch of a CNPJ, the moves of another branch's files, the progress window.
namespace pellurix::relatorios {

// Closes the progress window on every way out of a scan.
class JanelaDeProgresso {
public:
    explicit JanelaDeProgresso(AcompanhamentoNotas& a)
        : m_a(a)
    {
    }
    ~JanelaDeProgresso() { m_a.fechar(); }
    JanelaDeProgresso(const JanelaDeProgresso&) = delete;
    JanelaDeProgresso& operator=(const JanelaDeProgresso&) = delete;

private:
    AcompanhamentoNotas& m_a;
};

// Files "*<sufixo>" of this machine's folder last written from a month before the start up to a week after
// today, in name order.
QStringList Arquivos_Na_Janela(const QString& pasta, const QString& sufixo, const QDate& inicial);

// Nothing when the file cannot be opened.
std::optional<QByteArray> Le_Arquivo_Xml(const QString& caminho);

// "2026-03-15T10:20:00-03:00" -> 15/03/2026; an invalid text gives an invalid date.
QDate Data_Do_Xml(const QString& texto);

// The branch's company CNPJ, digits only; empty when it has none.
QString Cnpj_Da_Filial(int filial);

// The branch that registered the masked CNPJ as its company CNPJ, asked once per CNPJ.
class FiliaisPorCnpj {
public:
    std::optional<int> filial(const QString& cnpjMascarado);

private:
    QHash<QString, std::optional<int>> m_filiais;
};

// The branches' folders of one kind of signed file as this machine names them, each resolved once: resolving
// a path lists the folder again, so doing it per file cost a listing per file.
class PastasDasFiliais {
public:
    // `pastaDaFilial`: the branch's folder as configured, with its trailing backslash.
    explicit PastasDasFiliais(std::function<QString(int)> pastaDaFilial)
        : m_pastaDaFilial(std::move(pastaDaFilial))
    {
    }

    // With its separator.
    QString pastaLocal(int filial);

    // A file another company issued: queued for its branch's folder, or listed as of an unknown issuer.
    void deOutroEmitente(const QString& cnpj, const QString& caminho, const QString& nome, ListasDaVarredura& listas);

private:
    std::function<QString(int)> m_pastaDaFilial;
    QHash<int, QString> m_pastas;
    FiliaisPorCnpj m_filiais;
};

// After a scan: the box that sends the user to the log when some file's issuer is no branch.
void Avisa_Emitentes_Nao_Encontrados(const ListasDaVarredura& listas);

// Moves each "origem|destino" pair, creating the target folder. A name already at the target is never
// overwritten: with `sufixoNoConflito` the file goes in as "<name>_2.xml", "_3"..., else it stays where it is.
void Move_Arquivos(const QStringList& pares, bool sufixoNoConflito);

} // namespace pellurix::relatorios
