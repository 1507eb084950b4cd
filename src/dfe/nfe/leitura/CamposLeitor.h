#pragma once

#include "dfe/core/xml/Leitor.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Typed reads of the current group of a text reader, as every reader of the NF-e library needs them: an
// absent element is an empty text, 0 or a null date.
namespace pellurix::dfe::nfe {

class CamposLeitor {
public:
    explicit CamposLeitor(TLeitor& leitor)
        : m_leitor(leitor)
    {
    }

    QString texto(const QString& tag) const;
    int inteiro(const QString& tag) const;
    qint64 inteiro64(const QString& tag) const;
    Decimal decimal(const QString& tag) const;
    QDate data(const QString& tag) const;
    QDateTime dataHora(const QString& tag) const;
    QTime hora(const QString& tag) const;
    QString cnpjCpf() const { return m_leitor.rCampoCNPJCPF(); }
    QString atributo(const QString& nome, const QString& elemento = {}) const
    {
        return m_leitor.rAtributo(nome, elemento);
    }
    // Makes the k-th group of that name at the level the current one; false when absent.
    bool grupo(int nivel, const QString& tag, int ocorrencia = 1) const
    {
        return !m_leitor.rExtrai(nivel, tag, {}, ocorrencia).isEmpty();
    }
    // The code table conversion of a text field; the match flag is not looked at.
    template <typename E> E codigo(const QString& tag, E (*conversor)(bool&, const QString&)) const
    {
        bool ok = false;
        return conversor(ok, texto(tag));
    }

    TLeitor& leitor() const { return m_leitor; }

private:
    TLeitor& m_leitor;
};

} // namespace pellurix::dfe::nfe
